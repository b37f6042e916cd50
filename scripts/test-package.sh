#!/usr/bin/env bash
# Checks the Debian package `make package` built in BUILD/package: lintian without errors, then the package
# installed (apt-get as root, so its dependencies resolve; otherwise unpacked with dpkg -x into a scratch
# folder) runs from the installed paths: versions, a demo database, korva-host offscreen loading the installed
# module, manual pages, bash completion and desktop entry. The package is removed again, also on failure.
set -euo pipefail
BUILD=${1:-build}
deb=$(ls -t "$BUILD"/package/korva-faturacte_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { echo "test-package: no package in $BUILD/package (make package)"; exit 1; }
deb=$(realpath "$deb")
echo "== $deb"

fail() { echo "test-package: FAILED: $*"; exit 1; }

echo "== lintian"
lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian reports errors"

version=$(dpkg-deb -f "$deb" Version)
upstream=${version%-*}
scratch=$(mktemp -d)
installed=""
cleanup() {
    if [ -n "$installed" ]; then
        echo "== removing the package"
        apt-get purge -y -qq korva-faturacte >/dev/null || dpkg --purge korva-faturacte
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT

if [ "$(id -u)" -eq 0 ]; then
    echo "== apt-get install $deb"
    installed=yes
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o DPkg::Lock::Timeout=600 "$deb" >/dev/null
    prefix=/usr
else
    echo "== not root: unpacking into $scratch/root"
    dpkg -x "$deb" "$scratch/root"
    prefix=$scratch/root/usr
fi

echo "== libraries resolve inside $prefix/lib/korva"
for f in "$prefix"/bin/faturacte "$prefix"/bin/korva-host "$prefix"/lib/korva/libfaturacte.so; do
    libs=$(ldd "$f")
    ! grep -q "not found" <<<"$libs" || fail "$f: $(grep 'not found' <<<"$libs")"
    [ "$(grep -c "=> $prefix/bin/../lib/korva/\|=> $prefix/lib/korva/" <<<"$libs")" -ge 1 ] ||
        fail "$f does not use the installed libraries"
    ! grep -q "$(realpath "$BUILD")" <<<"$libs" || fail "$f uses libraries of the build tree"
done

echo "== --version"
[ "$("$prefix"/bin/faturacte --version)" = "faturacte $upstream" ] || fail "faturacte --version"
[ "$(QT_QPA_PLATFORM=offscreen "$prefix"/bin/korva-host --version)" = "korva-host $upstream" ] ||
    fail "korva-host --version"

echo "== faturacte init-db --demo"
"$prefix"/bin/faturacte init-db --demo "$scratch/erp.db"
ctes=$("$prefix"/bin/faturacte sql --db "$scratch/erp.db" "select count(*) from korva_fis.cte" | tail -n 1)
[ "$ctes" -gt 0 ] || fail "the demo database holds no CT-e"

echo "== korva-host for a new user (offscreen)"
mkdir -p "$scratch/home"
HOME=$scratch/home XDG_DATA_HOME=$scratch/home/.local/share QT_QPA_PLATFORM=offscreen LD_DEBUG=files \
    "$prefix"/bin/korva-host --auto-exit 1 --screenshot "$scratch/shots" 2>"$scratch/host.log" ||
    { tail -n 20 "$scratch/host.log"; fail "korva-host exited with an error"; }
[ -f "$scratch/home/.local/share/korva/erp-demo.db" ] || fail "korva-host made no demo database"
grep -q "file=$prefix/lib/korva/libfaturacte.so .*dynamically loaded" "$scratch/host.log" ||
    fail "korva-host did not load $prefix/lib/korva/libfaturacte.so"
[ -s "$scratch/shots/TF_Fatura_CTe.png" ] || fail "the module's invoice list was not shown"

echo "== manual pages"
zcat "$prefix"/share/man/man1/faturacte.1.gz | grep -q '^\.SS "commands:"' || fail "faturacte(1) lacks its commands"
zcat "$prefix"/share/man/man1/faturacte.1.gz | grep -q 'init\\-db' || fail "faturacte(1) lacks init-db"
zcat "$prefix"/share/man/man1/faturacte.1.gz | grep -q 'nosso número' || fail "faturacte(1) is not UTF-8"
zcat "$prefix"/share/man/man1/korva-host.1.gz | grep -q 'auto\\-exit' || fail "korva-host(1) lacks --auto-exit"

echo "== bash completion"
completion=$prefix/share/bash-completion/completions/faturacte
complete_words() {
    bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _faturacte; echo "${COMPREPLY[*]}"' \
        _ "$completion" "$@"
}
[ "$(complete_words faturacte in)" = "init-db invoice" ] || fail "completion of sub-commands"
[ "$(complete_words faturacte init-db --)" = "--demo --scale --base-date --force" ] ||
    fail "completion of init-db's options: $(complete_words faturacte init-db --)"
[ "$(complete_words faturacte invoice --db x.db re)" = "remove-cte reopen" ] || fail "completion of invoice's actions"

echo "== desktop entry"
desktop=$prefix/share/applications/korva-faturacte.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate"
[ -x "$prefix/bin/$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")" ] || fail "the desktop entry runs no installed program"
[ -f "$prefix/share/icons/hicolor/scalable/apps/$(sed -n 's/^Icon=//p' "$desktop").svg" ] || fail "icon missing"

echo "test-package: OK ($version)"
