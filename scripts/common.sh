# What the scripts of this folder share.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

is_preset() { [[ $1 == release || $1 == asan || $1 == tsan || $1 == fuzz ]]; }

build_folder() {
  if [[ $1 == release ]]; then echo "$root/build"; else echo "$root/build-$1"; fi
}
