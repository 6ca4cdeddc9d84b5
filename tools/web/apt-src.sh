#!/usr/bin/env bash
# A private apt folder that knows the Debian source packages of the machine's own apt sources (same URIs,
# suites and keyring), so that the web libraries come from Debian's sources without touching the
# machine's apt setup. Usage: apt-src.sh DIR (prints the apt options to use, one a line).
set -euo pipefail
dir="$1"
mkdir -p "$dir/sources" "$dir/lists/partial" "$dir/cache/archives/partial"
out="$dir/sources/debian-src.sources"
: >"$out.new"
shopt -s nullglob
for f in /etc/apt/sources.list.d/*.sources; do
  # Only the stanzas of Debian's archives: deb becomes deb-src, the rest stays as it is.
  awk 'BEGIN{RS=""; ORS="\n\n"} /URIs:[^\n]*debian/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" >>"$out.new"
done
if [ -f /etc/apt/sources.list ]; then
  grep -E '^deb +[^ ]*debian' /etc/apt/sources.list | sed 's/^deb /deb-src /' >"$dir/sources/debian-src.list" || true
fi
mv "$out.new" "$out"
