#!/usr/bin/env bash
# Registers the built program with the desktop of the present user as the
# handler of "ovl:" links: installs packaging/linux/orvelia.desktop into the
# user's applications folder with the program's full path, and makes it the
# default for x-scheme-handler/ovl. A link opened while the app runs reaches
# the running app.
#
#   bash scripts/install-desktop-entry.sh [build folder]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=$(cd "${1:-${ORVELIA_BUILD_DIR:-build}}" && pwd)
program="$build_dir/bin/orvelia"
[ -x "$program" ] || { echo "No program at $program: build first." >&2; exit 1; }

applications="${XDG_DATA_HOME:-$HOME/.local/share}/applications"
mkdir -p "$applications"
# The Exec key quotes the path, so folders with blanks work too.
escaped=$(printf '%s' "$program" | sed -e 's/[\\"`$]/\\\\&/g' -e 's/[|&]/\\&/g')
sed "s|^Exec=.*|Exec=\"$escaped\" %u|" packaging/linux/orvelia.desktop > "$applications/orvelia.desktop"

if command -v xdg-mime >/dev/null; then
    xdg-mime default orvelia.desktop x-scheme-handler/ovl
else
    # What xdg-mime writes, for desktops without it.
    config="${XDG_CONFIG_HOME:-$HOME/.config}/mimeapps.list"
    mkdir -p "$(dirname "$config")"
    touch "$config"
    grep -q '^\[Default Applications\]' "$config" || printf '[Default Applications]\n' >> "$config"
    sed -i '/^x-scheme-handler\/ovl=/d' "$config"
    sed -i 's|^\[Default Applications\]$|&\nx-scheme-handler/ovl=orvelia.desktop|' "$config"
fi
command -v update-desktop-database >/dev/null && update-desktop-database "$applications" || true
echo "ovl: links now open $program"
