#!/usr/bin/env bash
# Installs every Debian 12 package the build, the program and the tests need.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

# Without recommends, clang comes without its sanitizer and libFuzzer runtimes
# (libclang-rt-14-dev); python3 regenerates the model files in a test; chattr
# (e2fsprogs) lets a test running as root make a folder unwritable; luac5.4
# (lua5.4) is the yardstick of the compiler benchmark; the GStreamer tools
# make the short movie the background window's test plays; openbox and
# xdotool let the floating-window test click through a real window manager,
# and libxcb1-dev lets the window tests wait until that manager caught up;
# pdftotext (poppler-utils) reads a printout's text back; an install tells
# the file manager of the program's entry through update-desktop-database
# (desktop-file-utils); libqt6svg6 draws the program's icon; Qt's own dialogs
# (a file, a colour, a printer) speak the program's translated language from
# qt6-translations-l10n.
PACKAGES=(
  cmake ninja-build g++ clang libclang-rt-14-dev pkg-config python3 e2fsprogs
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-image-formats-plugins libqt6svg6
  libqt6opengl6-dev libqt6sql6-sqlite
  qt6-serialport-dev qt6-multimedia-dev qt6-speech-dev qt6-speech-flite-plugin
  qt6-declarative-dev qt6-tools-dev qt6-translations-l10n
  libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri
  libsdl2-dev libfluidsynth-dev fluid-soundfont-gm
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-utils imagemagick fonts-dejavu-core fonts-noto-cjk fonts-noto-mono
  lua5.4 openbox xdotool libxcb1-dev poppler-utils desktop-file-utils
  gstreamer1.0-tools gstreamer1.0-plugins-base gstreamer1.0-plugins-good
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  if [ -n "$SUDO" ] && ! command -v sudo >/dev/null; then
    echo "install-deps: these packages are missing and sudo is not installed; run this script as root:" >&2
    echo "  ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
