#!/usr/bin/env bash
# Installs the editor's Debian package on a fresh, minimal Debian bookworm (a
# debootstrap chroot), as a new user's machine would get it, and starts it the
# way the desktop's menu does: with the Exec line of the installed desktop
# entry, on a virtual display. Then it takes a picture of the screen.
#
#   sudo scripts/fresh-machine.sh [PACKAGE.deb]     default: build-package/*.deb (built if missing)
#
# VARITIM_FRESH_ROOT names the chroot's folder (default /var/tmp/varitim-fresh-bookworm);
# it is made once and reused. The picture is written to "$VARITIM_FRESH_ROOT.png".
# Needs root and the network; the CI does not run it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
varitim_install debootstrap imagemagick

if [ "$(id -u)" -ne 0 ]; then
  echo "Run as root: debootstrap and chroot need it." >&2
  exit 1
fi
if [ $# -ge 1 ]; then
  deb=$(realpath "$1")
else
  compgen -G "build-package/*.deb" >/dev/null || scripts/package.sh >/dev/null
  deb=$(realpath build-package/*.deb)
fi
root=${VARITIM_FRESH_ROOT:-/var/tmp/varitim-fresh-bookworm}
# The same mirror as this machine's own package sources.
mirror=${VARITIM_DEBIAN_MIRROR:-$(sed -n 's/^URIs: *\([^ ]*\/debian\)$/\1/p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n 1)}
if [ -z "$mirror" ]; then
  echo "No Debian mirror found in /etc/apt/sources.list.d/debian.sources; set VARITIM_DEBIAN_MIRROR." >&2
  exit 1
fi

if [ ! -e "$root/etc/debian_version" ]; then
  SECONDS=0
  debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.debootstrap.log" 2>&1
  echo "debootstrap (minbase bookworm): ${SECONDS} s"
fi

unmount() {
  sleep 1  # the X server may still be on its way out
  for m in sys dev proc; do
    if mountpoint -q "$root/$m"; then umount "$root/$m" || umount -l "$root/$m"; fi
  done
}
trap unmount EXIT
mount -t proc proc "$root/proc"
mount --bind /dev "$root/dev"
mount -t sysfs sys "$root/sys"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 sh -c "$1"; }

# The package with what it depends on, nothing it merely recommends (again
# where the chroot is reused); the virtual display and xwd for the picture;
# xdg-utils with the MIME lookup it recommends, as a desktop has them.
SECONDS=0
in_root "apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
  --reinstall /tmp/$(basename "$deb") xvfb xauth x11-apps xdg-utils libfile-mimeinfo-perl" >"$root.install.log" 2>&1
echo "apt-get install $(basename "$deb") (--no-install-recommends): ${SECONDS} s"
in_root "dpkg-query -W -f='\${Package} \${Version} \${Status}\n' varitim-creator"
entry=/usr/share/applications/de.varitim.VaritimCreator.desktop
exec_line=$(in_root "sed -n 's/^Exec=//p' $entry")
echo "desktop entry: $entry, Exec=$exec_line"
# The menu starts it without a file: the field code goes.
exec_line=${exec_line% %f}

# A report is a Varitim report to the desktop, a text file stays text.
cp examples/report-autumn.txt "$root/tmp/report-autumn.txt"
cp examples/README.md "$root/tmp/notes.txt"
report_type=$(in_root "xdg-mime query filetype /tmp/report-autumn.txt")
text_type=$(in_root "xdg-mime query filetype /tmp/notes.txt")
echo "xdg-mime query filetype report-autumn.txt -> $report_type; notes.txt -> $text_type"
[ "$report_type" = text/x-varitim ] && [ "$text_type" = text/plain ]

# Started as the menu starts it. Still running after 5 s (timeout's 124) means
# it came up and stayed up; Qt ends at once with another code when it cannot start.
set +e
in_root "timeout 5 xvfb-run -a $exec_line" >"$root.run.log" 2>&1
rc=$?
set -e
echo "timeout 5 xvfb-run -a $exec_line -> exit $rc (124: still running after 5 s)"
if [ -s "$root.run.log" ]; then sed 's/^/  | /' "$root.run.log"; fi

in_root "xvfb-run -a -s '-screen 0 1280x800x24' sh -c '$exec_line & sleep 3; xwd -root -silent > /tmp/screen.xwd; kill \$!'" \
  >/dev/null 2>&1
convert "$root/tmp/screen.xwd" "$root.png"
echo "picture of the screen: $root.png"
[ "$rc" -eq 124 ]
