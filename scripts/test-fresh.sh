#!/usr/bin/env bash
# Runs the README's commands as a newcomer would, on a fresh Debian 12 (bookworm, the
# default) or 13 (trixie): in a minimal root with git and ca-certificates (scripts/lib/fresh-root.sh),
# in a clone of the commit under test, as root with a clean environment, scripts/run.sh must
# build and start the program (still running after 20 s), scripts/run.sh --web must build the
# page and serve it at the address it prints, then scripts/test.sh must pass and
# leave the clone as it was, and the programs both built must pass hardening-check; each further
# argument is a command line run after it in the same root (CI's sanitizer build, which needs the
# same packages), which must pass and leave the clone as it was too. The root and everything
# mounted in it go at the end, whatever happened. Needs root.
set -euo pipefail
release=${1:-bookworm}
source "$(dirname "$0")/lib/fresh-root.sh"
fresh_begin

name=readme-$release
last=$SECONDS
lap() {
    echo "=== fresh $release, $1: $((SECONDS - last)) s"
    last=$SECONDS
}
fresh_make "$name" "$release"
lap "root made"
status=0

program_running() { [[ -n $(fresh_pids "$FRESH_WORK/$name" quorvel) ]]; }
fresh_run "$name" 'bash scripts/run.sh' QT_QPA_PLATFORM=offscreen &
run=$!
deadline=$((SECONDS + 2400))
while kill -0 "$run" 2>/dev/null && ! program_running && ((SECONDS < deadline)); do
    sleep 1
done
if program_running; then
    lap "run.sh: packages and build"
    # Watched, so that a program that ends is seen as it ends.
    for _ in $(seq 20); do program_running || break; sleep 1; done
    if program_running; then
        echo "run.sh started the program, and it is still running after 20 s"
    else
        echo "FAIL: the program that run.sh started ended within 20 s"
        status=1
    fi
else
    echo "FAIL: run.sh did not start the program"
    status=1
fi
fresh_end_inside "$FRESH_WORK/$name"
wait "$run" 2>/dev/null || true

# The status line and type of what path $3 on host $1, port $2, answers.
http_answer() {
    local connection
    exec {connection}<>"/dev/tcp/$1/$2" || return 1
    printf 'GET %s HTTP/1.0\r\nHost: %s:%s\r\n\r\n' "$3" "$1" "$2" >&$connection
    timeout 30 head -c 2048 <&$connection | tr -d '\r' | sed -n '1p; s/^content-type: //Ip' |
        tr '\n' ' '
    exec {connection}>&-
}
# run.sh --web must build the page and serve it, printing its address, where the page and its
# module answer with their types.
web_log=$FRESH_WORK/$name-web.log
fresh_run "$name" 'bash scripts/run.sh --web' QUORVEL_WEB_PORT=0 >"$web_log" 2>&1 &
web=$!
address=
deadline=$((SECONDS + 2400))
while kill -0 "$web" 2>/dev/null && [[ -z $address ]] && ((SECONDS < deadline)); do
    sleep 1
    address=$(sed -n 's|^Quorvel info is served at http://\([0-9.]*:[0-9]*\)/.*|\1|p' "$web_log")
done
if [[ -n $address ]]; then
    lap "run.sh --web: packages and build"
    page=$(http_answer "${address%:*}" "${address#*:}" /)
    module=$(http_answer "${address%:*}" "${address#*:}" /quorvel.wasm)
    if [[ $page == "HTTP/1.1 200 OK text/html"* && $module == "HTTP/1.1 200 OK application/wasm"* ]]
    then
        echo "run.sh --web serves the page at http://$address/"
    else
        echo "FAIL: run.sh --web printed http://$address/, which answered: $page; $module"
        status=1
    fi
else
    echo "FAIL: run.sh --web printed no address:"
    tail -n 40 "$web_log"
    status=1
fi
fresh_end_inside "$FRESH_WORK/$name"
wait "$web" 2>/dev/null || true

if ! FRESH_TIMEOUT=3600 fresh_run "$name" 'bash scripts/test.sh'; then
    echo "FAIL: scripts/test.sh did not pass on a fresh $release"
    status=1
fi
lap "test.sh: packages, build and tests"
for command in "${@:2}"; do
    if ! FRESH_TIMEOUT=3600 fresh_run "$name" "$command"; then
        echo "FAIL: $command did not pass on a fresh $release"
        status=1
    fi
    lap "$command"
done
changed=$(fresh_run "$name" 'git status --porcelain')
if [[ -n $changed ]]; then
    echo "FAIL: the tests changed the source tree:"
    echo "$changed"
    status=1
fi
# The program run.sh built, and the one the tests proved, hardened as the package is. devscripts
# comes only now, so that neither command can lean on what it brings. Control flow protection
# needs every object linked to carry it: a release whose C library's start files lack it cannot
# give it to any program, and hardening-check then only reports it; so with branch protection,
# AArch64's (BTI and PAC), which Debian 13's hardening-check asks of every processor.
if ! fresh_run "$name" 'source scripts/lib/apt.sh && apt_install_missing devscripts >/dev/null &&
        ignore=() &&
        { readelf -n "$(g++ -print-file-name=Scrt1.o)" | grep -q "x86 feature: IBT, SHSTK" ||
          ignore=(--nocfprotection); } &&
        { [[ $(hardening-check --help 2>&1) != *--nobranchprotection* ]] ||
          readelf -n "$(g++ -print-file-name=Scrt1.o)" | grep -q "AArch64 feature: BTI, PAC" ||
          ignore+=(--nobranchprotection); } &&
        hardening-check "${ignore[@]}" build-run/ui/quorvel build/ui/quorvel'; then
    echo "FAIL: the programs the README's commands build are not hardened"
    status=1
fi
lap "hardening-check"
fresh_remove "$FRESH_WORK/$name"
exit $status
