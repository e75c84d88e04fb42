#!/usr/bin/env bash
# The Debian package, as a shop gets it: built with CPack from the build
# tree into a temporary folder, its contents listed, its menu entries and
# metainfo validated, then unpacked (dpkg -x) and the unpacked Kazetor
# started offscreen with an empty HOME: the first-start dialog is answered
# (by the test plugin), a new shop is made under the XDG data folder and the
# register opens on it. The unpacked Kazetor_Web then serves that shop's
# catalogue on a loopback port.
#   csomag_teszt.sh <build folder> <test plugin folder>
set -euo pipefail

BUILD="$1"
PLUGINOK="$2"

for eszkoz in cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli file curl; do
  command -v "$eszkoz" >/dev/null || { echo "hiányzik: $eszkoz (scripts/deps.sh telepíti)"; exit 1; }
done

TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT

cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$TMP/csomag" >"$TMP/cpack.log" 2>&1 || { cat "$TMP/cpack.log"; exit 1; }
DEB="$(ls "$TMP"/csomag/kazetor_*.deb)"
echo "csomag: $(basename "$DEB")"

dpkg-deb -c "$DEB" | awk '{print $6}' | sed 's|^\./|/|' >"$TMP/lista"
for f in /usr/bin/Kazetor /usr/bin/Kazetor_Upd /usr/bin/Kazetor_Web \
         /usr/lib/systemd/system/kazetor-web.service \
         /usr/lib/kazetor/libkazetor_hu.so /usr/share/kazetor/Fontos.txt \
         /usr/share/applications/hu.kelmor.Kazetor.desktop \
         /usr/share/applications/hu.kelmor.Kazetor_Upd.desktop \
         /usr/share/metainfo/hu.kelmor.Kazetor.metainfo.xml \
         /usr/share/icons/hicolor/scalable/apps/hu.kelmor.Kazetor.svg \
         /usr/share/icons/hicolor/scalable/apps/hu.kelmor.Kazetor_Upd.svg; do
  grep -qx "$f" "$TMP/lista" || { echo "nincs a csomagban: $f"; exit 1; }
done
for meret in 16 22 24 32 48 64 128 256; do
  for nev in hu.kelmor.Kazetor hu.kelmor.Kazetor_Upd; do
    f="/usr/share/icons/hicolor/${meret}x${meret}/apps/$nev.png"
    grep -qx "$f" "$TMP/lista" || { echo "nincs a csomagban: $f"; exit 1; }
  done
done
# The service is only installed: nothing in the package enables it.
if dpkg-deb -e "$DEB" "$TMP/control" && ls "$TMP/control" | grep -q 'postinst'; then
  grep -q 'kazetor-web' "$TMP/control/postinst" && { echo "a csomag bekapcsolja a kazetor-web szolgáltatást"; exit 1; }
fi
# The run-time libraries come from the binaries; the SQL drivers and Qt's
# translations are named.
FUGG="$(dpkg-deb -f "$DEB" Depends)"
echo "Depends: $FUGG"
for p in libqt6widgets6 libqt6httpserver6 libqt6sql6-sqlite libqt6sql6-psql qt6-translations-l10n libpq5 libzip4 libsodium23 libc6; do
  grep -q "$p" <<<"$FUGG" || { echo "hiányzó függőség: $p"; exit 1; }
done

dpkg -x "$DEB" "$TMP/gyoker"
desktop-file-validate "$TMP"/gyoker/usr/share/applications/*.desktop
appstreamcli validate --no-net "$TMP/gyoker/usr/share/metainfo/hu.kelmor.Kazetor.metainfo.xml"

"$TMP/gyoker/usr/bin/Kazetor" --version | grep -q '^Kazetor '
"$TMP/gyoker/usr/bin/Kazetor_Upd" --version | grep -q '^Kazetor_Upd '

mkdir -p "$TMP/home"
JELSZO="$(od -An -N9 -tx1 /dev/urandom | tr -d ' \n')"
KIMENET="$(env -u KAZETOR_HOME -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u DISPLAY -u WAYLAND_DISPLAY \
  HOME="$TMP/home" QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 \
  QT_PLUGIN_PATH="$PLUGINOK" QT_QPA_GENERIC_PLUGINS=kazetorteszt KAZETOR_TESZT_JELSZO="$JELSZO" \
  timeout 120 "$TMP/gyoker/usr/bin/Kazetor")" || { echo "$KIMENET"; echo "a Kazetor hibával állt le"; exit 1; }
echo "$KIMENET"
grep -q '^KAZETOR-TESZT: OK Kazetor: \[Csomag Teszt Videó\]$' <<<"$KIMENET"

ADAT="$TMP/home/.local/share/Kazetor/Data"
INI="$TMP/home/.config/Kazetor/Kazetor.ini"
test -f "$ADAT/kazetor.db" || { echo "nincs adatbázis: $ADAT"; exit 1; }
test -f "$INI" || { echo "nincs INI: $INI"; exit 1; }
grep -q "^Utvonal=$ADAT"$'\r'"\?$" "$INI" || { cat "$INI"; echo "az INI nem a létrehozott adatmappát nevezi meg"; exit 1; }
# Nothing was written beside the unpacked program.
test ! -e "$TMP/gyoker/usr/bin/Kazetor.ini"
test ! -e "$TMP/gyoker/usr/bin/Data"

# The catalogue of the new shop, as the service runs it: the same user's
# INI, found by the installed program's rule.
env -u KAZETOR_HOME -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$TMP/home" LC_ALL=C.UTF-8 \
  "$TMP/gyoker/usr/bin/Kazetor_Web" --port 0 2>"$TMP/web.log" &
WEB=$!
for _ in $(seq 50); do grep -q 'http://' "$TMP/web.log" && break; sleep 0.1; done
CIM="$(grep -o 'http://[^ ]*' "$TMP/web.log" | head -1)"
OLDAL="$(curl -s --max-time 10 -i "${CIM}kereses?q=" || true)"
kill "$WEB"; wait "$WEB" || true
grep -q '^HTTP/1.1 200' <<<"$OLDAL" || { cat "$TMP/web.log"; echo "$OLDAL"; echo "a Kazetor_Web nem válaszolt"; exit 1; }
grep -q "Content-Security-Policy: default-src 'none'" <<<"$OLDAL"
grep -q '<h1>Minden film</h1>' <<<"$OLDAL"
echo "rendben"
