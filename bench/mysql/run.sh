#!/bin/sh
# The MySQL panel against the mariadb client on one table of 100,000 rows:
# each side a whole fresh process (start-up and connect included), the
# medians of alternating rounds. Before the rounds, what the grid shows must
# be what mariadb --batch prints (its NULL shown empty, as the grid shows it).
set -eu
BUILD_DIR="${BUILD_DIR:?}"
PROBE="$BUILD_DIR/bench/mysql_panel_probe"
[ -x "$PROBE" ] || { echo "mysql_panel_probe not built" >&2; exit 1; }
ROWS=100000
D="$(mktemp -d /tmp/mdbb.XXXXXX)"
PID=""
cleanup() {
    [ -n "$PID" ] && kill "$PID" 2>/dev/null || true
    i=0
    while [ -n "$PID" ] && kill -0 "$PID" 2>/dev/null && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
    rm -rf "$D"
}
trap cleanup EXIT INT TERM
USER_NAME="$(id -un)"
mariadb-install-db --no-defaults --auth-root-authentication-method=normal --user="$USER_NAME" \
    --datadir="$D/data" >"$D/install.log" 2>&1
PATH="$PATH:/usr/sbin" mariadbd --no-defaults --user="$USER_NAME" --datadir="$D/data" --socket="$D/sock" \
    --skip-networking --pid-file="$D/pid" --skip-name-resolve >"$D/server.log" 2>&1 &
PID=$!
i=0
while [ ! -S "$D/sock" ] && [ $i -lt 300 ]; do sleep 0.1; i=$((i + 1)); done
[ -S "$D/sock" ] || { cat "$D/server.log" >&2; exit 1; }

# A fixed table: INT, BIGINT, two VARCHAR(40) with Polish letters, DATE,
# DECIMAL(10,2), TEXT of 200 characters, some NULLs.
/usr/bin/python3 - "$ROWS" >"$D/fill.sql" <<'PY'
import random, sys
rows = int(sys.argv[1])
rnd = random.Random(20241215)
words = ["zażółć", "gęślą", "jaźń", "Łódź", "Źdźbło", "świerszcz", "ćma", "Ńaja", "pole", "tabela"]
print("CREATE DATABASE bench; USE bench;")
print("CREATE TABLE t (a INT, b BIGINT, c VARCHAR(40), d VARCHAR(40), e DATE, f DECIMAL(10,2), g TEXT)"
      " CHARACTER SET utf8mb4;")
def s(v): return "NULL" if v is None else "'" + v.replace("'", "''") + "'"
batch = []
for i in range(rows):
    c = " ".join(rnd.choice(words) for _ in range(3))[:40]
    d = None if i % 17 == 0 else " ".join(rnd.choice(words) for _ in range(4))[:40]
    e = "20%02d-%02d-%02d" % (rnd.randrange(0, 25), rnd.randrange(1, 13), rnd.randrange(1, 29))
    f = "%d.%02d" % (rnd.randrange(0, 99999999), rnd.randrange(0, 100))
    g = None if i % 23 == 0 else "".join(rnd.choice("abcdefghijklmnopąęśćżźółń ") for _ in range(200))
    batch.append("(%d,%d,%s,%s,'%s',%s,%s)" % (i, rnd.randrange(-2**62, 2**62), s(c), s(d), e, f, s(g)))
    if len(batch) == 1000:
        print("INSERT INTO t VALUES " + ",".join(batch) + ";")
        batch = []
if batch:
    print("INSERT INTO t VALUES " + ",".join(batch) + ";")
PY
mariadb --no-defaults -S "$D/sock" -u root --default-character-set=utf8mb4 <"$D/fill.sql"

now_ms() { date +%s%N | cut -c1-13; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
fail() { echo "BENCH mysql: $1; the comparison could not be made" >&2; exit 1; }

ours_round() {
    start=$(now_ms)
    "$PROBE" "$D/sock" bench "$ROWS" >>"$D/ours" 2>"$D/ours.err" || { cat "$D/ours.err" >&2; fail "the panel failed"; }
    echo $(( $(now_ms) - start )) >>"$D/whole"
}
peer() { mariadb --no-defaults --batch -S "$D/sock" -u root -e 'SELECT * FROM t' bench; }
peer_round() {
    start=$(now_ms)
    peer >/dev/null || fail "mariadb --batch failed"
    echo $(( $(now_ms) - start )) >>"$D/peer"
}

# The peer gives the header line and every row, the grid the same cells
# (checked once, untimed; the probe checks its row count every round).
peer >"$D/peer.out" || fail "mariadb --batch failed"
[ "$(wc -l <"$D/peer.out")" -eq $((ROWS + 1)) ] || fail "mariadb --batch printed $(wc -l <"$D/peer.out") lines"
"$PROBE" "$D/sock" bench "$ROWS" "$D/grid.out" >/dev/null 2>"$D/ours.err" || { cat "$D/ours.err" >&2; fail "the panel failed"; }
awk -F '\t' -v OFS='\t' '{ for (i = 1; i <= NF; i++) if ($i == "NULL") $i = ""; print }' "$D/peer.out" >"$D/peer.grid"
cmp -s "$D/grid.out" "$D/peer.grid" || fail "the grid's cells differ from mariadb --batch's ($(cmp "$D/grid.out" "$D/peer.grid" 2>&1 | head -1))"

: >"$D/ours"
: >"$D/whole"
: >"$D/peer"
# Alternating rounds, each side first in every other one.
ROUNDS=7
round=1
while [ $round -le $ROUNDS ]; do
    if [ $((round % 2)) -eq 1 ]; then ours_round; peer_round; else peer_round; ours_round; fi
    round=$((round + 1))
done
OURS=$(median <"$D/ours")
WHOLE=$(median <"$D/whole")
PEER=$(median <"$D/peer")
[ -n "$OURS" ] && [ -n "$WHOLE" ] && [ -n "$PEER" ] || fail "a side gave no figure"
ratio() { awk -v o="$1" -v p="$2" 'BEGIN { printf "%.2f", (o > 0 ? p / o : 0) }'; }
echo "BENCH mysql panel SELECT * of $ROWS rows, whole process: ours $WHOLE ms; mariadb --batch $PEER ms; ratio $(ratio "$WHOLE" "$PEER") (goal >= 0.7; medians of $ROUNDS alternating rounds; every cell equal)"
# Inside our process only, from "Połącz" to the grid's first paint (no start-up).
echo "BENCH mysql panel SELECT * of $ROWS rows, connect to first paint: ours $OURS ms; mariadb --batch $PEER ms; ratio $(ratio "$OURS" "$PEER") (ours without start-up, against the peer's whole process)"
