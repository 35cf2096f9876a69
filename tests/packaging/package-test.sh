#!/usr/bin/env bash
# Builds the Debian package from a built tree, unpacks it into a scratch root and runs the
# command-line tool and the engine from there: the package holds working programs, their man
# pages, the desktop entry with its icon and the project files' MIME type.
# Usage: package-test.sh BUILD_DIR SCRATCH_DIR
set -euo pipefail
build=$1
scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch/pkg" "$scratch/root"

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/pkg" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; exit 1; }
debs=("$scratch"/pkg/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "expected one package, found: ${debs[*]}"; exit 1; }
deb=${debs[0]}
dpkg-deb -x "$deb" "$scratch/root"

fail() { echo "FAIL: $*"; exit 1; }
root=$scratch/root/usr
version=$("$root/bin/mulzon" --version) || fail "mulzon --version exited $?"
[[ "$version" == MulzonW* ]] || fail "mulzon --version printed: $version"

# The engine from the package refuses a call without a project with its usage line and status 2.
set +e
"$root/bin/MULZONX3" 2>"$scratch/engine.err"
status=$?
set -e
[ $status -eq 2 ] || fail "MULZONX3 without arguments exited $status"
grep -q 'usage: MULZONX3' "$scratch/engine.err" || fail "MULZONX3 gave no usage line"

for f in share/man/man1/mulzon.1.gz share/man/man1/MULZONX3.1.gz share/man/man1/mulzonw.1.gz \
         share/applications/mulzonw.desktop share/icons/hicolor/scalable/apps/mulzonw.svg \
         share/mime/packages/mulzonw.xml share/doc/mulzonw/examples/office.prj \
         share/doc/mulzonw/manual/index.md; do
  [ -f "$root/$f" ] || [ -f "$root/${f%.gz}" ] || fail "the package lacks $f"
done
grep -q '^Exec=mulzonw %f$' "$root/share/applications/mulzonw.desktop" || fail "desktop entry"
dpkg-deb -f "$deb" Package | grep -qx mulzonw || fail "package name"
echo "package $(basename "$deb") installs and runs"
