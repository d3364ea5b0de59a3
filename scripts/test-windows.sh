#!/usr/bin/env bash
# The Windows programs under wine, against a simulated panel that Linux serves
# on a pseudo-terminal mapped as COM5 of a private wine prefix: the core's
# tests, then kevcfg.exe's commands, whose frames must be those of the Linux
# build and whose file the Linux kevcfg must accept and list alike.
# The same panel is reached through ser2net as well, raw and with RFC 2217.
# Arguments: the Linux build folder, the Windows build folder.
set -euo pipefail
linux=$(realpath "$1")
windows=$(realpath "$2")
work=$(mktemp -d)
export WINEPREFIX=$windows/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export KEV_SIM_DIR=$work/announcements
mkdir -p "$KEV_SIM_DIR"
fail() { echo "FAIL: $*" >&2; exit 1; }

[ -d "$WINEPREFIX" ] || wineboot --init > /dev/null 2>&1

"$linux/sim/kev-panel-sim" -v > "$work/sim.log" 2>&1 &
sim=$!
trap 'kill $sim 2>/dev/null; wineserver -k > /dev/null 2>&1 || true; rm -rf "$work"' EXIT
for _ in $(seq 50); do [ -s "$work/sim.log" ] && break; sleep 0.1; done
port=$(head -1 "$work/sim.log")
# wine opens COM5 as this device, and lists it in the registry's serial ports.
ln -sfn "/dev/$port" "$WINEPREFIX/dosdevices/com5"
wineserver -k > /dev/null 2>&1 || true
# One wine server for the whole run, so that the registry below holds throughout.
wineserver -p > /dev/null 2>&1
# Registered as Windows registers an adapter's port.
wine reg add 'HKLM\HARDWARE\DEVICEMAP\SERIALCOMM' /v '\Device\Serial4' /t REG_SZ /d COM5 /f \
    > /dev/null 2>&1
export KEV_TEST_PORT=COM5

# ser2net in front of the same terminal, raw and with RFC 2217, each on a free
# port of the loopback: the Winsock layer reaches the panel through it.
listening() { grep -q "0100007F:$(printf %04X "$1") 00000000:0000 0A" /proc/net/tcp; }
base=$(( 20000 + $$ % 20000 ))
while listening "$base" || listening $(( base + 1 )); do base=$(( base + 2 )); done
printf '%s\n' '%YAML 1.1' '---' 'connection: &raw' \
    "    accepter: tcp,127.0.0.1,$base" "    connector: serialdev,/dev/$port,9600n82,local" \
    'connection: &rfc2217' "    accepter: telnet(rfc2217),tcp,127.0.0.1,$(( base + 1 ))" \
    "    connector: serialdev,/dev/$port,9600n82,local" > "$work/ser2net.yaml"
/usr/sbin/ser2net -n -u -c "$work/ser2net.yaml" &
server=$!
trap 'kill $sim $server 2>/dev/null; wineserver -k > /dev/null 2>&1 || true; rm -rf "$work"' EXIT
for _ in $(seq 50); do listening $(( base + 1 )) && break; sleep 0.1; done
export KEV_TEST_NET_PORTS="tcp://127.0.0.1:$base rfc2217://127.0.0.1:$(( base + 1 ))"

for t in base_tests config_tests port_tests; do
    echo "== $t.exe"
    wine "$windows/tests/windows/$t.exe" --gtest_brief=1 || fail "$t.exe"
done

kevcfg=$windows/cli/kevcfg.exe
echo "== kevcfg.exe"
wine "$kevcfg" ports | tr -d '\r' | grep -qx COM5 || fail "kevcfg.exe ports does not list COM5"
requests() { grep '^<- ' "$work/sim.log" | sed -n "$(( $1 + 1 )),\$p"; }

before=$(grep -c '^<- ' "$work/sim.log" || true)
"$linux/cli/kevcfg" read --port "$port" --output "$work/linux.cfg" 2> /dev/null
linuxFrames=$(requests "$before")
before=$(grep -c '^<- ' "$work/sim.log" || true)
(cd "$work" && wine "$kevcfg" read --port COM5 --output windows.cfg 2> /dev/null) || fail "read"
windowsFrames=$(requests "$before")
[ "$linuxFrames" = "$windowsFrames" ] || fail "a read sends other frames than on Linux"
"$linux/cli/kevcfg" check "$work/windows.cfg" || fail "kevcfg check of the file read on Windows"
diff <("$linux/cli/kevcfg" show "$work/linux.cfg") <("$linux/cli/kevcfg" show "$work/windows.cfg") \
    || fail "the files list differently"

(cd "$work" && wine "$kevcfg" write windows.cfg --port COM5 --apply 2> /dev/null) || fail "write --apply"
wine "$kevcfg" apply --port COM5 2> /dev/null || fail "apply"
wine "$kevcfg" scan --port COM5 --from 1 --to 3 2> /dev/null | tr -d '\r' | grep -q "^адрес 1, 9600 бод" \
    || fail "scan"
for net in $KEV_TEST_NET_PORTS; do
    wine "$kevcfg" info --port "$net" 2> /dev/null | tr -d '\r' | grep -q "КЕВ-07" \
        || fail "info through $net"
done
echo "windows programs pass under wine"
