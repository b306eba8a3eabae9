# Sourced by the benchmarks: configures a build folder as the Debian package configures its own,
# through debian/rules and debhelper (the build type None, dpkg-buildflags' flags with the
# package's hardening, no NDEBUG), so that what they measure is built as the program that ships.
# Defines package_configure. Needs apt.sh sourced before it.
package_build_repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# Configures build folder $1 with the tests' targets, from nothing: a folder configured before
# would keep the flags it was first given, and debhelper, finding its Makefile, would take it for
# a plain Makefile build. DEB_CPPFLAGS_MAINT_APPEND and the like change the flags as they would
# change the package's.
package_configure() {
    local build=$1
    apt_install_missing debhelper
    rm -rf "$build"
    (cd "$package_build_repo" && env -u DEB_BUILD_OPTIONS -u DEB_BUILD_PROFILES \
        DH_OPTIONS="--builddirectory=$build" debian/rules override_dh_auto_configure) >/dev/null
}
