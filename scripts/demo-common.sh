# Shared by the demo scripts that drive mulzonw on a virtual display: installs what they need,
# starts Xvfb with a window manager, and defines the helpers to find windows, press keys, type,
# click and take numbered screenshots. Sourced after `out`, `program` and `project` are set.

packages=(xvfb xdotool imagemagick openbox ${extra_packages[@]+"${extra_packages[@]}"})
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -q
  "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

if [ ! -x "$program" ]; then
  echo "No $program: build it first (scripts/build.sh) or name it in MULZONW." >&2
  exit 1
fi

mkdir -p "$out"
rm -f "$out"/*.png "$out"/Mulzon.cfg
work=$(mktemp -d)
appdata="$work/appdata"
mkdir -p "$appdata"
xvfb_pid=""
wm_pid=""
app_pid=""
cleanup() {
  for pid in "$app_pid" "$wm_pid" "$xvfb_pid"; do
    if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
  done
  rm -rf "$work"
}
trap cleanup EXIT

# A display of its own: Xvfb picks a free number and writes it to the pipe.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 50); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
display=$(head -n1 "$work/display")
if [ -z "$display" ]; then
  echo "Xvfb did not start." >&2
  exit 1
fi
export DISPLAY=":$display"
openbox >/dev/null 2>&1 &
wm_pid=$!
sleep 1
# Qt's own platform plugin picks, not a desktop theme that might differ between machines.
export QT_QPA_PLATFORMTHEME=""

step=0
shot() {
  step=$((step + 1))
  sleep 0.6
  local name
  name=$(printf '%02d-%s.png' "$step" "$1")
  import -window root "$out/$name"
  echo "  $name: $2"
}

# The id of the first window whose title matches, waited for.
window() {
  local id=""
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && break
    sleep 0.1
  done
  [ -n "$id" ] || { echo "No window \"$1\"" >&2; exit 1; }
  echo "$id"
}

key() { xdotool key --clearmodifiers --delay 80 "$@"; sleep 0.3; }
typed() { xdotool type --clearmodifiers --delay 60 "$1"; sleep 0.3; }

# Clicks at a point given in a window's own pixels.
click() {
  xdotool mousemove --window "$1" "$2" "$3" click 1
  sleep 0.4
}

# Starts mulzonw on the project (its configuration in the temporary folder) and waits for its
# main window.
start() {
  APPDATA="$appdata" "$program" "$project" >/dev/null 2>&1 &
  app_pid=$!
  main=$(window '^MULZONW3 - office')
  xdotool windowactivate "$main"
  sleep 1
}

# The SketchPad's cell at row $1, column $2 clicked: 8-pixel cells below the menu and toolbar.
cell() { click "$main" $((8 * $2 + 4)) $((48 + 8 * $1 + 4)); }
# $2 cursor steps in direction $1 (two cells each while a drawing tool is on).
move() {
  for _ in $(seq "$2"); do xdotool key --delay 30 "$1"; done
  sleep 0.2
}

# The window of that title, waited for and given the keyboard; prints its id.
focused() {
  local id
  id=$(window "$1")
  xdotool windowactivate --sync "$id" 2>/dev/null || true
  sleep 0.3
  echo "$id"
}

# Data > (the n-th enabled entry): the keyboard skips the disabled ones.
open_data() {
  click "$main" 230 10
  local downs=()
  for _ in $(seq "$1"); do downs+=(Down); done
  key "${downs[@]}" Return
}
