#!/usr/bin/env bash
# `cmake --workflow --preset cli-release` run as a user builds the package, without
# KAZANAMI_SYSTEM_PACKAGE_TESTS: it checks the package without installing it (package.deb and
# package.lintian pass, the install test is reported as skipped, not passed) and leaves every
# system package as it was: dpkg's records before and after compared, and nothing written to
# dpkg's log meanwhile (a package installed and purged again leaves the records as they
# were, but not the log). Run as the current
# user and, when that is root (who could change packages), also as `nobody`; each run builds
# its own copy of the source tree in a temporary folder with an environment of its own. It
# runs only with KAZANAMI_SYSTEM_PACKAGE_TESTS=1 (as .ci/run sets it; skipped otherwise, exit
# 77): it builds the whole package again, and a package installed or removed by anything else
# on the machine meanwhile would fail it.
#   check_workflow_untouched.sh SOURCE_DIR
set -euo pipefail
source_dir=$(realpath "$1")

skip() { echo "package.workflow_untouched: SKIPPED: $*"; exit 77; }
fail() { echo "package.workflow_untouched: FAILED: $*"; exit 1; }
[ "${KAZANAMI_SYSTEM_PACKAGE_TESTS:-}" = 1 ] ||
  skip "it builds the package once more: runs only with KAZANAMI_SYSTEM_PACKAGE_TESTS=1 (as .ci/run sets it)"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
chmod 755 "$tmp"
packages() { dpkg-query -W -f='${db:Status-Abbrev} ${binary:Package} ${Version}\n' | sort; }
dpkg_log=/var/log/dpkg.log
logged() { if [ -f "$dpkg_log" ]; then stat -c %s "$dpkg_log"; else echo 0; fi; }

# The workflow in a fresh copy of the sources, as the user that the command prefix makes.
workflow() {
  local dir=$tmp/$1; shift
  local as_user=("$@")
  mkdir -p "$dir/source" "$dir/home"
  tar -C "$source_dir" --exclude=./build --exclude=./.git --exclude=node_modules -cf - . | tar -C "$dir/source" -xf -
  ((${#as_user[@]} == 0)) || chown -R nobody: "$dir"
  local user status=0 before after changed log_size
  user=$("${as_user[@]}" id -un)
  before=$(packages)
  log_size=$(logged)
  (cd "$dir/source" && "${as_user[@]}" env -i PATH="$PATH" HOME="$dir/home" LANG=C.UTF-8 \
     cmake --workflow --preset cli-release) >"$dir/workflow.log" 2>&1 || status=$?
  after=$(packages)
  changed=$(diff <(echo "$before") <(echo "$after") || true)
  [ -z "$changed" ] || fail "the workflow as $user changed the system's packages:"$'\n'"$changed"
  if [ "$(logged)" != "$log_size" ]; then
    fail "the workflow as $user had dpkg change packages:"$'\n'"$(tail -c +$((log_size + 1)) "$dpkg_log" | head -n 20)"
  fi
  if [ "$status" != 0 ]; then tail -n 40 "$dir/workflow.log"; fail "the workflow as $user exited $status"; fi
  result() { grep -E "Test +#[0-9]+: $1 \\.+" "$dir/workflow.log" | sed -E 's/.*\.+ *(\*\*\*)?([A-Za-z]+).*/\2/'; }
  for test in package.deb package.lintian package.install; do
    [ "$(result "$test")" = Passed ] || { tail -n 40 "$dir/workflow.log"; fail "$test as $user: '$(result "$test")', not Passed"; }
  done
  [ "$(result package.deb.install)" = Skipped ] || fail "package.deb.install as $user: '$(result package.deb.install)', not Skipped"
  echo "package.workflow_untouched: the workflow as $user checked the package and changed none of the $(wc -l <<<"$after") packages dpkg knows"
}

workflow self
if [ "$(id -u)" = 0 ]; then
  as_nobody=(setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups)
  # A system whose programs nobody may not run (a root folder only root may enter, as in a
  # chroot made in a private folder) cannot show the normal user's run: that half is skipped.
  if ! why=$("${as_nobody[@]}" true 2>&1); then
    skip "the root run passed; nobody cannot run programs on this system ($why)"
  fi
  workflow nobody "${as_nobody[@]}"
fi
