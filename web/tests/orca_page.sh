#!/usr/bin/env bash
# The page in Firefox on a real X display with Orca, GNOME's screen reader, in a private D-Bus
# session, as ui/tests/orca_program.sh has the desktop program read: a client presses keys and
# clicks as a user does, and compares what Orca says (read from its debug log) with what it
# should say. A headless browser gives no accessibility tree, so Firefox has a window here.
#   web/tests/orca_page.sh SITE
# SITE: the built site folder (scripts/web/build-web.sh). Installs with apt what it needs. Waits
# for any other Orca test of this user on the machine (scripts/lib/orca-session.sh).
set -euo pipefail
site=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
scripts=$(cd "$here/../../scripts" && pwd)
source "$scripts/lib/apt.sh"
apt_install_missing "${x11_packages[@]}" at-spi2-core python3-pyatspi dbus-x11 orca firefox-esr \
    nodejs
source "$scripts/lib/x11-session.sh"
source "$scripts/lib/bus-session.sh"
source "$scripts/lib/orca-session.sh"

orca_lock 600
# An Orca that takes no such lock (an older clone's test) is waited for too; never replaced.
for _ in $(seq 300); do
    pgrep -u "$(id -u)" -x orca >/dev/null || break
    sleep 1
done
if pgrep -u "$(id -u)" -x orca >/dev/null; then
    echo "FAIL: Orca has been running for this user for 5 minutes, outside this test"
    exit 1
fi

x11_start_in_scratch_folder

# Orca says a live region's text only with speech on, in Orca 43 as in 48.
orca_prefs on

# A profile of the test's own: accessibility on whatever the machine says, and nothing of a
# first start (a welcome, a data notice, a second tab) between the page and the user.
mkdir profile
cat >profile/user.js <<'JS'
user_pref("accessibility.force_disabled", -1);
user_pref("app.update.enabled", false);
user_pref("browser.aboutwelcome.enabled", false);
user_pref("browser.newtab.preload", false);
user_pref("browser.sessionstore.resume_from_crash", false);
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("browser.startup.page", 0);
user_pref("browser.tabs.warnOnClose", false);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("datareporting.policy.dataSubmissionPolicyBypassNotification", true);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("browser.translations.automaticallyPopup", false);
JS

node "$scripts/web/serve.mjs" "$site" 0 >serve.out 2>&1 &
x11_wait_for "the page's server" grep -q 'served at' serve.out
url=$(sed -n 's/.* served at \(http[^ ]*\) .*/\1/p' serve.out)

orca_run 240 "$here/orca_page.py" "$url" "$PWD/profile"
