#!/usr/bin/env bash
# A new user's first verbs list, from the dictionary as Debian's edict package publishes it:
# dictsift-check says what --fix writes (in a UTF-8 locale and in the C locale), and
# dictsift-check --fix && dictsift must then write the very list that the converted dictionary
# gives, the copy being the one that bench/fetch-edict.sh converts apart; a second --fix writes
# nothing. The counts that the check gives of the list against the dictionary's tags add up, and
# --missed lists as many lines as they say, for verbs and for i-adjectives. The flash cards of the
# list and of what it misses make one deck behind its headers, as many cards as the README says,
# and the common words' deck begins with the cards that the README quotes; the README's counts of
# the common verbs and i-adjectives are those of the lists. An output named like the download
# leaves it as it came.
# Usage: new_user.sh BUILD-FOLDER DATA-FOLDER   (DATA-FOLDER as bench/fetch-edict.sh leaves it)
set -euo pipefail
build=$(realpath "$1") data=$(realpath "$2")
readme=$(dirname "$0")/../../README.md
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
commas() { sed ':a;s/\B[0-9]\{3\}\>/,&/;ta' <<<"$1"; }
headers=$'#separator:tab\n#html:false\n#tags column:4\n#columns:Front\tOther forms\tBack\tTags'

mkdir "$work/reference"
echo "edict.euc verbs.euc 0 1" > "$work/reference/config.dat"
ln -s "$data/edict.euc" "$work/reference/edict.euc"
(cd "$work/reference" && "$build/dictsift") || fail "dictsift on the converted dictionary"

for locale in C.UTF-8 C; do
  folder=$work/$locale
  mkdir "$folder"
  cp "$data/edict" "$folder/edict"
  echo "edict verbs.euc 0 1" > "$folder/config.dat"
  said=$(cd "$folder" && LC_ALL=$locale "$build/dictsift-check") || true
  # The lines printed on their own: config.dat as --fix writes it, then --fix itself.
  mapfile -t printed < <(sed -n 's/^      //p' <<<"$said")
  [ "${printed[*]}" = "edict.euc verbs.euc 0 1 dictsift-check --fix" ] ||
    fail "$locale: expected the settings line and --fix:\n$said"
  # As the manual says to run them.
  fix_said=$(cd "$folder" && LC_ALL=$locale "$build/dictsift-check" --fix) ||
    fail "$locale: dictsift-check --fix:\n$fix_said"
  (cd "$folder" && "$build/dictsift") || fail "$locale: dictsift after --fix"
  if [ "$locale" = C.UTF-8 ]; then
    # The README quotes what --fix says, as it says it.
    quoted=$(sed -n '/^    Wrote edict.euc/,/^    No mistake found\./{s/^    //;p}' "$readme")
    [ "$quoted" = "$(sed -n '1,/^No mistake found\./p' <<<"$fix_said")" ] ||
      fail "the README quotes another --fix:\n$quoted\n----\n$fix_said"
  fi
  cmp -s "$folder/edict" "$data/edict" || fail "$locale: the published dictionary changed"
  cmp "$folder/edict.euc" "$data/edict.euc" || fail "$locale: --fix wrote another copy"
  [ "$(cat "$folder/config.dat")" = "edict.euc verbs.euc 0 1" ] || fail "$locale: config.dat"
  cmp "$folder/verbs.euc" "$work/reference/verbs.euc" || fail "$locale: another verbs list"
  cmp "$folder/report.euc" "$work/reference/report.euc" || fail "$locale: another report"
  before=$(ls -l --time-style=+%s.%N "$folder")
  again=$(cd "$folder" && LC_ALL=$locale "$build/dictsift-check" --fix) || fail "$locale: --fix again"
  grep -q "^Nothing to write" <<<"$again" || fail "$locale: a second --fix:\n$again"
  [ "$(ls -l --time-style=+%s.%N "$folder")" = "$before" ] || fail "$locale: a second --fix wrote"
  lines_out=$(tr -d '\r' < "$folder/report.euc" | grep 'Lines Out')
  grep -qF "\`$lines_out\`" "$readme" || fail "the README gives another $lines_out"
  # As the README says to make them: the deck's headers once, then the cards.
  deck=$(cd "$folder" && "$build/dictsift-check" --show --missed --cards) || fail "$locale: the cards"
  [ "$(head -4 <<<"$deck")" = "$headers" ] || fail "$locale: the deck's headers:\n$(head -4 <<<"$deck")"
  cards=$(grep -vc '^#' <<<"$deck")
  [ "$(grep -c '^#' <<<"$deck")" -eq 4 ] || fail "$locale: headers more than once"
  [ "$(awk -F'\t' 'NF != 4' <<<"$deck" | grep -vc '^#')" -eq 0 ] || fail "$locale: a card without four columns"
  grep -qF "# $(commas "$cards") cards in all" "$readme" || fail "the README counts other cards than $cards"
  common=$(cd "$folder" && "$build/dictsift-check" --show --missed --cards --common) ||
    fail "$locale: the common cards"
  common_cards=$(grep -vc '^#' <<<"$common")
  grep -qF "common-verbs.tsv   # $(commas "$common_cards") cards" "$readme" ||
    fail "the README counts other common cards than $common_cards"
  if [ "$locale" = C.UTF-8 ]; then
    # The README quotes the headers and the first common verbs, as the deck holds them.
    quoted=$(sed -n '/^    #separator:tab/,/^$/{s/^    //;p}' "$readme" | sed '/^$/d')
    [ -n "$quoted" ] && [ "$quoted" = "$(head -n "$(grep -c . <<<"$quoted")" <<<"$common")" ] ||
      fail "the README quotes other first cards:\n$quoted\n----\n$(head -7 <<<"$common")"
  fi
  echo "new user ($locale): $lines_out, $cards cards, $common_cards of them common"
done

# The list against the tags, for each rule that has them, on the converted dictionary.
folder=$work/C.UTF-8
for rule in "1 verbs" "2 i-adjectives"; do
  number=${rule%% *} tagged_as="tagged as ${rule#* }"
  echo "edict.euc list.euc 0 $number" > "$folder/config.dat"
  said=$(cd "$folder" && "$build/dictsift-check") || fail "rule $number: the check"
  kept_line=$(grep -E "^  [0-9,]+ lines kept: [0-9,]+ $tagged_as, [0-9,]+ not$" <<<"$said") ||
    fail "rule $number: no count of the lines kept:\n$said"
  read -r kept tagged_kept untagged_kept <<<"$(tr -d ',' <<<"$kept_line" | grep -oE '[0-9]+' | tr '\n' ' ')"
  [ "$kept" -eq $((tagged_kept + untagged_kept)) ] || fail "rule $number: $kept_line"
  lines_out=$(cd "$folder" && "$build/dictsift" && tr -d '\r' < report.euc | sed -n 's/^Lines Out: //p')
  [ "$kept" -eq "$lines_out" ] || fail "rule $number: $kept kept, but Lines Out: $lines_out"
  tagged_line=$(grep -E "^  [0-9,]+ lines $tagged_as: [0-9,]+ of them not kept$" <<<"$said") ||
    fail "rule $number: no count of the tagged lines:\n$said"
  read -r tagged missed <<<"$(tr -d ',' <<<"$tagged_line" | grep -oE '[0-9]+' | tr '\n' ' ')"
  [ "$tagged" -eq $((tagged_kept + missed)) ] || fail "rule $number: $tagged_line"
  by_cause=$(sed -n '/of them not kept$/,/^  To see them/p' <<<"$said" | tr -d ',' |
               awk '/^    [0-9]+ / { sum += $1 } END { print sum + 0 }')
  [ "$by_cause" -eq "$missed" ] || fail "rule $number: causes add up to $by_cause, not $missed"
  listed=$(cd "$folder" && "$build/dictsift-check" --missed | grep -c '^  line ')
  [ "$listed" -eq "$missed" ] || fail "rule $number: --missed lists $listed, not $missed"
  # The words of the list marked common, as --common gives them, as text and as cards.
  common=$(cd "$folder" && "$build/dictsift-check" --show --common | grep -c .)
  common_cards=$(cd "$folder" && "$build/dictsift-check" --show --cards --common | grep -vc '^#')
  [ "$common" -eq "$common_cards" ] || fail "rule $number: $common common lines, $common_cards cards"
  [ "$common" -eq "$(grep -c '/(P)/' < "$folder/list.euc")" ] || fail "rule $number: other common lines"
  grep -qF "$(commas "$common") of the $(commas "$kept") ${rule#* }" "$readme" ||
    fail "the README gives another count of the common ${rule#* }: $common of $kept"
  echo "rule $number: $kept_line; $tagged_line; --missed lists $listed; $common common"
  # The README's figures for the rule: the check's section as it is for verbs, the counts for
  # i-adjectives.
  if [ "$number" = 1 ]; then
    quoted=$(sed -n '/^      What the list holds/,/^          dictsift-check --missed/{s/^      //;p}' "$readme")
    [ "$quoted" = "$(sed -n '/^What the list holds/,/^    dictsift-check --missed/p' <<<"$said")" ] ||
      fail "the README quotes another section:\n$quoted"
  else
    for figure in "$(sed 's/^ *//;s/ lines kept.*//' <<<"$kept_line")" "$(sed 's/^ *//;s/ lines tagged.*//' <<<"$tagged_line")" "$missed written"; do
      grep -qF "$figure" "$readme" || fail "the README lacks $figure"
    done
  fi
done
for rule in "2 100 water" "0 0"; do
  echo "edict.euc list.euc $rule" > "$folder/config.dat"
  (cd "$folder" && "$build/dictsift") || fail "rule $rule"
  out=$(tr -d '\r' < "$folder/report.euc" | sed -n 's/^Lines Out: //p')
  grep -qF "keep$(sed ':a;s/\B[0-9]\{3\}\>/,&/;ta' <<<" $out")" "$readme" ||
    grep -qF "all $(sed ':a;s/\B[0-9]\{3\}\>/,&/;ta' <<<"$out") lines" "$readme" ||
    fail "the README gives another count for rule $rule: $out"
done

# The output named like the download, and then like the download beside its converted copy: the
# check names the loss, --fix names a list of its own, and --fix && dictsift leaves the download
# as it came.
folder=$work/same-name
mkdir "$folder"
cp "$data/edict" "$folder/edict"
for settings in "edict edict 0 1" "edict.euc edict 0 1"; do
  echo "$settings" > "$folder/config.dat"
  if (cd "$folder" && "$build/dictsift-check" >/dev/null); then
    fail "$settings: the check names no mistake"
  fi
  said=$(cd "$folder" && "$build/dictsift-check" --fix && "$build/dictsift") ||
    fail "$settings: --fix && dictsift:\n$said"
  cmp -s "$folder/edict" "$data/edict" || fail "$settings: the download was written over"
  [ "$(cat "$folder/config.dat")" = "edict.euc verbs.euc 0 1" ] ||
    fail "$settings: config.dat is $(cat "$folder/config.dat")"
  cmp "$folder/verbs.euc" "$work/reference/verbs.euc" || fail "$settings: another verbs list"
  rm "$folder/verbs.euc" "$folder"/config-old*.dat
done
echo "the output named like the download: the download kept"
