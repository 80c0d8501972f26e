#!/usr/bin/env bash
# The include rules of the source tree, checked on every test run:
#  - a file in src/<room>/ includes only its own room and rooms on lower floors: text, then
#    script and skinfile, then playback, then display, then the shells (app, cli, web), which
#    never include each other; the room is read from the path the include names once its "."
#    and ".." are resolved;
#  - another room's header is named "room/file.h", never by a path relative to the including
#    file ("../room/file.h"), through "." or ".." ("text/../display/panel.h") nor in angle
#    brackets (<room/file.h>), which would slip past the floors unseen;
#  - a header in angle brackets (or in quotes, with no such file beside the including one) is
#    the C++ standard library's, or one that the file's face or room is allowed by the lists
#    below: Windows headers only in the *_win32 faces, POSIX headers only in the *_posix faces
#    and the cli room, FreeType only in the *_freetype faces, libpng only in the *_png faces and
#    the cli room, emscripten only in the web room. Any other header is refused until a list
#    names it. The tests (tests/<level>/<room>/, and tests/support, tests/e2e, ...) are held to
#    the same lists, with GoogleTest, and Google Benchmark in tests/bench.
#  Each offending include is named with its file and line.
#   check-includes.sh [SOURCE_ROOT]
set -uo pipefail
root=${1:-.}
status=0

# The C++ standard library: allowed everywhere.
std_headers=" algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat
  charconv chrono cinttypes climits clocale cmath codecvt compare complex concepts
  condition_variable coroutine csetjmp csignal cstdarg cstddef cstdint cstdio cstdlib cstring
  ctime cuchar cwchar cwctype deque exception execution filesystem format forward_list fstream
  functional future initializer_list iomanip ios iosfwd iostream istream iterator latch limits
  list locale map memory memory_resource mutex new numbers numeric optional ostream queue random
  ranges ratio regex scoped_allocator semaphore set shared_mutex source_location span sstream
  stack stdexcept stop_token streambuf string string_view syncstream system_error thread tuple
  type_traits typeindex typeinfo unordered_map unordered_set utility valarray variant vector
  version "
std_headers=" $(echo $std_headers) "
# Headers of the platforms and libraries, as extended patterns, and who may include them.
windows_headers='(windows|winbase|winuser|wingdi|winnls|winerror|mmsystem|timeapi|commctrl|commdlg|shellapi|shlobj|shlwapi|objbase|ole2|imm|dwmapi|uxtheme|versionhelpers)\.h'
posix_headers='(assert|ctype|dirent|dlfcn|errno|fcntl|fnmatch|float|glob|grp|iconv|inttypes|langinfo|libgen|limits|locale|math|poll|pthread|pwd|regex|sched|signal|spawn|stdarg|stddef|stdint|stdio|stdlib|string|strings|syslog|termios|time|unistd|utime|wchar|wctype|wordexp|sys/[a-z_]+)\.h'
freetype_headers='(ft2build\.h|freetype/[a-z0-9_/]+\.h|fontconfig/fontconfig\.h)'
png_headers='png\.h'
cli_libraries='(gif_lib\.h|webp/(encode|decode|mux|demux)\.h|lib(avcodec|avformat|avutil|swscale)/[a-z_]+\.h)'
emscripten_headers='(emscripten\.h|emscripten/[a-z_]+\.h)'
test_headers='(gtest|gmock)/[a-z_-]+\.h'
bench_headers='benchmark/benchmark\.h'

# The groups that a file may include beyond the standard library, by its face and room.
allowed_groups() {  # file room
  local file=$1 room=$2 base groups=""
  base=$(basename "$file"); base=${base%.*}
  case $base in
    *_win32 | *_win32_test) groups+=" windows" ;;
    *_posix | *_posix_test) groups+=" posix" ;;
    *_freetype | *_freetype_test) groups+=" freetype" ;;
    *_png | *_png_test) groups+=" png" ;;
  esac
  case $room in
    cli) groups+=" posix png cli" ;;
    web) groups+=" emscripten" ;;
  esac
  # A test's helpers of a face are named after it too (display_win32_fixture.h).
  case $file in tests/*_win32_*) groups+=" windows" ;; esac
  case $file in tests/*) groups+=" test" ;; esac
  case $file in tests/bench/*) groups+=" bench" ;; esac
  echo "$groups"
}
group_of() {  # header: the group whose list names it, or nothing
  local h=$1 g pattern
  for g in windows posix freetype png cli emscripten test bench; do
    pattern=${g}_headers; [ $g = cli ] && pattern=cli_libraries
    [[ $h =~ ^${!pattern}$ ]] && { echo $g; return; }
  done
}
where_allowed() {
  case $1 in
    windows) echo "only in the *_win32 faces" ;;
    posix) echo "only in the *_posix faces and the cli room" ;;
    freetype) echo "only in the *_freetype faces" ;;
    png) echo "only in the *_png faces and the cli room" ;;
    cli) echo "only in the cli room" ;;
    emscripten) echo "only in the web room" ;;
    test) echo "only in tests/" ;;
    bench) echo "only in tests/bench" ;;
  esac
}

# floor ROOM: sets `level` to the room's floor, or to nothing for a folder that is no room.
floor() {
  case $1 in
    text) level=0 ;; script|skinfile) level=1 ;; playback) level=2 ;; display) level=3 ;;
    app|cli|web) level=4 ;; *) level="" ;;
  esac
}

# normalize PATH: the path with its "." and ".." segments resolved (a leading ".." kept).
normalize() {
  local part out=()
  local IFS=/
  for part in $1; do
    case $part in
      "" | .) ;;
      ..) if ((${#out[@]})) && [ "${out[-1]}" != .. ]; then unset 'out[-1]'; else out+=(..); fi ;;
      *) out+=("$part") ;;
    esac
  done
  echo "${out[*]}"
}

while IFS= read -r hit; do
  file=${hit%%:*}; rest=${hit#*:}; line=${rest%%:*}; text=${rest#*:}
  where=${file#"$root/"}
  # The room of a test is the folder under its level: tests/unit/cli/x.cpp is in cli.
  case $where in
    src/*) room=${where#src/}; room=${room%%/*} ;;
    tests/*/*/*) room=${where#tests/*/}; room=${room%%/*} ;;
    *) room="" ;;
  esac
  [[ $text =~ include[[:space:]]*([<\"])([^>\"]*) ]] || continue
  bracket=${BASH_REMATCH[1]}; path=${BASH_REMATCH[2]}
  # How the include names its file: "room/file.h" (the one way between rooms), a path relative
  # to the including file, a path through "." or "..", or <room/file.h> through the include path.
  form=plain
  [ "$bracket" = "<" ] && form=angle
  case $path in ./* | ../*) form=relative ;; esac
  # The tests are held to the lists of headers alone: a test may reach what it tests.
  case $where in tests/*) [ $form = relative ] && continue ;; esac
  if [ $form = relative ]; then
    dir=${where%/*}; dir=${dir#src}; dir=${dir#/}
    resolved=$(normalize "$dir/$path")
  else
    resolved=$path
    case /$path/ in
      */./* | */../*) resolved=$(normalize "$path"); [ $form = plain ] && form=dotted ;;
    esac
  fi
  case $resolved in
    ../*) echo "$where:$line: $room includes a file outside the rooms: $text"; status=1; continue ;;
    */*) included=${resolved%%/*} ;;
    *) included="" ;;
  esac
  floor "$included"; other=$level
  if [ -z "$other" ]; then
    # Not a room: a header of this room's own folder, a generated one, or a system header
    # (in quotes too, when no file of that name is beside the including one).
    [ $form = angle ] && [[ $std_headers == *" $path "* ]] && continue
    group=$(group_of "$path")
    if [ $form != angle ]; then
      [ -n "$group" ] && [ ! -e "$(dirname "$file")/$path" ] || continue
    fi
    [[ $std_headers == *" $path "* ]] && continue
    [[ " $(allowed_groups "$where" "$room") " == *" $group "* ]] && [ -n "$group" ] && continue
    if [ -n "$group" ]; then
      echo "$where:$line: <$path> is among the $group headers, allowed $(where_allowed "$group"): $text"
    else
      echo "$where:$line: <$path> is in no list of allowed headers (add it to the face's list in tools/check-includes.sh): $text"
    fi
    status=1
    continue
  fi
  # The floors hold for src/; a room's unit tests may reach the rooms that it serves.
  case $where in tests/*) continue ;; esac
  [ "$included" = "$room" ] && [ $form != dotted ] && continue
  floor "$room"; own=$level
  if [ -z "$own" ]; then
    echo "$where:$line: $room is not a room of the floors"; status=1
    continue
  fi
  if [ $form != plain ]; then
    case $form in
      angle) how="in angle brackets" ;;
      relative) how="by a relative path" ;;
      dotted) how="through \".\" or \"..\"" ;;
    esac
    echo "$where:$line: $room includes $included $how (write \"$resolved\"): $text"; status=1
  fi
  [ "$included" = "$room" ] && continue
  if [ "$other" -ge "$own" ]; then
    rel=above; [ "$other" = "$own" ] && rel=beside
    echo "$where:$line: $room includes $included, a room $rel it: $text"; status=1
  fi
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"][^>"]+[>"]' "$root/src" "$root/tests" \
           --include='*.h' --include='*.cpp' --include='*.inc' 2>/dev/null)

[ $status = 0 ] && echo "include check: every room includes only rooms below it, as \"room/file.h\"; OS and library headers only in the faces and rooms allowed them"
exit $status
