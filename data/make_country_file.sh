#!/usr/bin/env bash
# Copies the country file of the amateur community (cty.dat and cty.csv, kept by AD1C, MIT
# licence) from Debian's hamradio-files package into data/country/, with its copyright. BRELIX
# reads the system's /usr/share/hamradio-files/cty.dat when it is installed and this copy
# otherwise. The copy is committed, so the build needs neither the package nor the network.
#
# Usage: data/make_country_file.sh   (from the repository root; downloads the package's .deb with
# apt-get download, as any user, and unpacks it with dpkg-deb -x in a scratch folder)
set -euo pipefail
cd "$(dirname "$0")/.."
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
(cd "$scratch" && apt-get download -qq hamradio-files)
dpkg-deb -x "$scratch"/hamradio-files_*.deb "$scratch/root"
version=$(dpkg-deb -f "$scratch"/hamradio-files_*.deb Version)
mkdir -p data/country
cp "$scratch/root/usr/share/hamradio-files/cty.dat" "$scratch/root/usr/share/hamradio-files/cty.csv" \
  data/country/
cp "$scratch/root/usr/share/doc/hamradio-files/copyright" data/country/copyright
echo "$version" >data/country/VERSION
echo "data/country/: cty.dat and cty.csv of hamradio-files $version"
