# Sourced by the scripts that drive the browsers: defines browser_dependencies, which installs
# Debian's chromium and firefox-esr and the npm packages the tests drive them with (from
# web/tests/package-lock.json, into build-web/npm, outside the source tree), and exports
# QUORVEL_WEB_NODE_MODULES, where web/tests/browsers.mjs finds them. Needs apt.sh sourced before
# it; its folders are those of the repo this file lies in.
browser_repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

browser_dependencies() {
    local folder=$browser_repo/build-web/npm
    # Firefox plays Web Audio only through a sound server, which the tests start on their own;
    # the page's faces are the Liberation fonts, as the desktop window's are on Linux.
    apt_install_missing chromium firefox-esr pulseaudio nodejs fonts-liberation2
    # npm comes with Debian's nodejs as a package of its own, with some other Node inside it.
    command -v npm >/dev/null || apt_install_missing npm
    mkdir -p "$folder"
    cp "$browser_repo/web/tests/package.json" "$browser_repo/web/tests/package-lock.json" "$folder/"
    (cd "$folder" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
    export QUORVEL_WEB_NODE_MODULES=$folder/node_modules
}
