#!/usr/bin/env bash
# Kills the game N times (default 20) with SIGKILL at random moments while it plays and saves,
# alternating real-time play (a window on SDL's offscreen driver, 60 frames a second) and
# headless play at full speed, both on one store. Random swipes and, every third run, the
# autoplay bot score, so experience grows; the script adds restarts and trips to the menu, blood
# colours, debug saws (a save each) and the shops; game overs come by themselves. After each kill the game starts again on the same
# store, and the store must
#   - open cleanly: no damaged file moved aside, no fall-back to memory;
#   - hold only the values of completed save moments: experience and completed missions never
#     fall, a mission counter falls only with a mission's reward, a game over is whole (more
#     experience means a higher countMode_1, unless its mission paid and reset it), an item
#     once owned stays owned, and a new one never comes without its coins.
# Prints a one-line summary; exit code 1 on any violation (logs in build/killtest/).
#
#   scripts/killtest.sh [N]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
kills=${1:-20}
case "$kills" in ''|*[!0-9]*) echo "usage: scripts/killtest.sh [N]" >&2; exit 2;; esac
command -v python3 >/dev/null || { echo "killtest: needs python3 (apt-get install python3)" >&2; exit 2; }

scripts/setup.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHACKMIRE_SANITIZE=ON >/dev/null
cmake --build build/test -j "$hackmire_jobs" --target hackmire
rm -rf build/killtest && mkdir -p build/killtest
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# A killed process reports no leaks; the window's GL libraries leak a little on their own.
export ASAN_OPTIONS=detect_leaks=0

exec python3 - "$kills" <<'PY'
import glob, json, os, random, signal, subprocess, sys, time

kills = int(sys.argv[1])
game = "build/test/hackmire"
store = "build/killtest/store.sqlite"
rng = random.Random(int(os.environ.get("KILL_SEED", time.time())))
W, H = 960, 540
buys = [f"BuyBlade_{i}" for i in range(1, 4)] + [f"BuyBoard_{i}" for i in range(1, 3)]
buttons = ["Reset", "OpenMenu", "Mode_1", "OpenMode_1", "OpenPanelColorBlood", "SetColorBlood_0",
           "SetColorBlood_1", "OpenBlades", "OpenBoards", "Pause_true", "Pause_false"] + buys + \
          [f"Select_{i}" for i in range(4)]
# A run that starts in the menu first buys an item it does not own yet, on a career rich enough
# for every item; once it has played this long it must own it.
BUY_BY_SECONDS = 6.0
autoplay = "--autoplay" in subprocess.run([game, "--help"], capture_output=True, text=True).stdout
counters = ["countAllAnnihilation", "countSaveLive", "countSliceHead", "countSliceHeadOfBlade_1", "countMode_1",
            "countSliceArm", "countSawUse", "countBlueSlice", "countSaveLifeGhost", "countOutlastWave",
            "countSliceHeadOfBlade_3"]

def script(purchase):
    lines, frame = list(purchase), 120
    while frame < 20000:
        r = rng.random()
        if r < 0.6:
            n = rng.randint(3, 20)
            lines.append(f"{frame} swipe {rng.uniform(0, W):.0f} {rng.uniform(0, H):.0f} "
                         f"{rng.uniform(0, W):.0f} {rng.uniform(0, H):.0f} {n}")
            frame += n + 2
        elif r < 0.75:
            lines.append(f"{frame} key S")
        elif r < 0.92:
            lines.append(f"{frame} click {rng.choice(buttons)}")
        else:
            lines.append(f"{frame} tap {rng.uniform(0, W):.0f} {rng.uniform(0, H):.0f}")
        frame += rng.randint(1, 40)
    return "\n".join(lines) + "\n"

def enrich_store():
    # Coins and experience for every item of both shops, written as the game writes them.
    import sqlite3
    db = sqlite3.connect(store)
    with db:
        for key, value in (("coins", 1000000), ("exp", 100000)):
            db.execute("INSERT OR REPLACE INTO prefs(key, kind, ivalue, tvalue) VALUES(?, 0, ?, NULL)", (key, value))
    db.close()

def purchase_for(career):
    """Clicks that buy the first item not owned yet, from the menu; none when all are owned."""
    for kind, shop, opener in (("blades", "BuyBlade", "OpenBlades"), ("boards", "BuyBoard", "OpenBoards")):
        for i, owned in enumerate(career[kind]):
            if not owned:
                return (kind, i), [f"10 click {opener}", f"60 click {shop}_{i}", "90 click OpenMenu"]
    return None, []

def check_store(round_no):
    state = "build/killtest/check.json"
    if os.path.exists(state): os.remove(state)
    r = subprocess.run([game, "--headless", "--frames", "1", "--prefs", store, "--state-out", state],
                       capture_output=True, text=True, errors="replace")
    log = r.stdout + r.stderr
    problems = []
    if r.returncode != 0: problems.append(f"restart exited with {r.returncode}")
    for line in log.splitlines():
        if line.startswith("hackmire: prefs: "): problems.append(line)
    if glob.glob(store + ".damaged-*"): problems.append("a damaged copy was moved aside")
    try:
        with open(state) as f: j = json.load(f)
    except Exception as e:
        return None, problems + [f"no state account: {e}"], log
    career = dict(j["game"])
    career.update({k: j["missions"][k] for k in counters})
    return career, problems, log

def rules(before, after):
    broken = []
    if before is None: return broken
    rewarded = after["countCompleteMissions"] > before["countCompleteMissions"]
    if after["exp"] < before["exp"]: broken.append(f"exp fell {before['exp']} -> {after['exp']}")
    if after["countCompleteMissions"] < before["countCompleteMissions"]: broken.append("countCompleteMissions fell")
    # A counter goes back to 0 only with the reward of its mission.
    for k in counters:
        if after[k] < before[k] and not rewarded: broken.append(f"{k} fell {before[k]} -> {after[k]} without a reward")
    if after["exp"] > before["exp"] and after["countMode_1"] <= before["countMode_1"] and not rewarded:
        broken.append("experience of a game over without its countMode_1")
    for kind in ("blades", "boards"):
        for i, (was, now) in enumerate(zip(before[kind], after[kind])):
            if was and not now: broken.append(f"{kind}[{i}] was owned and is not")
            if now and not was and after["coins"] == before["coins"]:
                broken.append(f"{kind}[{i}] came without its coins")
    return broken

start = time.time()
check_store(0)
enrich_store()
previous, _, _ = check_store(0)
violations, realtime, during_save_guess, game_overs, purchases, bought = [], 0, 0, 0, 0, 0
for n in range(1, kills + 1):
    path = "build/killtest/play.script"
    scene = rng.choice(["1", "1", "0"])
    wanted, purchase = purchase_for(previous) if previous and scene == "0" else (None, [])
    with open(path, "w") as f: f.write(script(purchase))
    real = n % 2 == 1
    args = [game, "--size", f"{W}x{H}", "--scene", scene, "--seed", str(rng.randrange(1, 2**31)),
            "--prefs", store, "--script", path, "--debug-keys"]
    if not real: args.insert(1, "--headless")
    # The bot scores but seldom loses; without it the game ends within seconds.
    bot = autoplay and n % 3 == 0 and not wanted
    if bot: args.append("--autoplay")
    realtime += real
    proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    played = rng.uniform(1.0, 25.0) if real else rng.uniform(0.5, 12.0)
    time.sleep(played)
    if proc.poll() is not None:
        err = proc.stderr.read().decode(errors="replace")
        violations.append(f"kill {n}: the game ended by itself with {proc.returncode}: {err[-500:]}")
        continue
    proc.send_signal(signal.SIGKILL)
    proc.wait()
    proc.stderr.close()
    career, problems, log = check_store(n)
    broken = problems + (rules(previous, career) if career else [])
    if career and previous:
        bought += sum(now and not was for kind in ("blades", "boards") for was, now in zip(previous[kind], career[kind]))
    if wanted and played >= BUY_BY_SECONDS:
        purchases += 1
        if career and not career[wanted[0]][wanted[1]]:
            broken.append(f"clicked to buy {wanted[0]}[{wanted[1]}] and after {played:.1f} s does not own it")
    if career and previous and career["countMode_1"] > previous["countMode_1"]:
        game_overs += career["countMode_1"] - previous["countMode_1"]
    if broken:
        violations.append(f"kill {n} ({'real-time' if real else 'headless'}): " + "; ".join(broken))
        with open(f"build/killtest/kill{n}.log", "w") as f: f.write(log)
        with open(f"build/killtest/kill{n}.script", "w") as f: f.write(open(path).read())
    if career: previous = career

for v in violations: print("killtest:", v, file=sys.stderr)
minutes = (time.time() - start) / 60
print(f"killtest: {kills} kills ({realtime} real-time, {kills - realtime} headless) in {minutes:.1f} minutes, "
      f"{game_overs} game overs and {bought} purchases saved between them ({purchases} runs that had to buy), driver {'autoplay and random script' if autoplay else 'random script'}, exp now {previous['exp'] if previous else '?'}, "
      f"{len(violations)} violations")
sys.exit(1 if violations else 0)
PY
