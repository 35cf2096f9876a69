# Sourced by the build scripts: compile through ccache when it is installed, so that a rebuild
# in a fresh clone (CI) or another build folder reuses the objects of unchanged sources. Paths
# under the checkout are hashed relative to it, so clones in different folders share the cache.
cache_args=()
if command -v ccache >/dev/null 2>&1; then
  cache_args=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
  export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-12G}"
fi
