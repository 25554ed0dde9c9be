#!/usr/bin/env python3
"""Start-up figures: the time from exec to the first paint of the program's
main window beside the same time for a bare Qt window, measured in one run.

    cmake -B build-bench -DKAZETOVNA_BENCH=ON -DKAZETOVNA_TESTS=OFF \\
          -DCMAKE_BUILD_TYPE=Release
    cmake --build build-bench --target Kazetovna2000 bare_window
    bench/start/startbench.py --build build-bench [--runs 15] [--libs]
                              [--compare another-build]

Both programs run on an X server (the script starts itself under xvfb-run
when DISPLAY is unset), each run in a fresh copy of the program folder and
with its own XDG_RUNTIME_DIR, so that no run finds another copy running or
the settings a previous run left. The launcher reads the steady clock just
before exec and hands the reading over in KAZETOVNA_STARTUP_PROBE; the probe
in the started program prints the time elapsed at its window's first paint
and ends the program. The runs of the two programs alternate, after one
unmeasured run of each.

--libs also lists the Qt libraries the program has loaded by its first paint
(from the dynamic loader's own report, LD_DEBUG=libs). --compare adds the
program of another build (an older commit, say) to the same rotation.
"""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

PROBE = "KAZETOVNA_STARTUP_PROBE"


def run_under_x():
    if os.environ.get("DISPLAY"):
        return
    if not shutil.which("xvfb-run"):
        sys.exit("No DISPLAY and no xvfb-run to make one.")
    os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24",
                           sys.executable] + sys.argv)


def fresh_program_folder(source, scratch):
    """A copy of the program folder; the executable is a hard link (it is
    never written), everything the program may write is a real copy."""
    folder = tempfile.mkdtemp(prefix="program-", dir=scratch)
    for entry in os.scandir(source):
        target = os.path.join(folder, entry.name)
        if entry.is_dir():
            shutil.copytree(entry.path, target)
        elif entry.name == "Kazetovna2000":
            os.link(entry.path, target)
        else:
            shutil.copy2(entry.path, target)
    return os.path.join(folder, "Kazetovna2000")


def launch(program, scratch, extra_env=None, merged=False):
    """Starts the program and returns ((milliseconds to the first paint,
    processor milliseconds by then), standard error). With merged, standard
    output goes into standard error, in the order written."""
    runtime = tempfile.mkdtemp(prefix="runtime-", dir=scratch)
    os.chmod(runtime, 0o700)
    env = dict(os.environ)
    env["XDG_RUNTIME_DIR"] = runtime
    env["QT_QPA_PLATFORM"] = "xcb"
    env.update(extra_env or {})
    out_r, out_w = os.pipe()
    err_file = tempfile.TemporaryFile(dir=scratch)
    pid = os.fork()
    if pid == 0:
        os.dup2(err_file.fileno() if merged else out_w, 1)
        os.dup2(err_file.fileno(), 2)
        os.close(out_r)
        env[PROBE] = str(time.monotonic_ns())
        os.execve(program, [program], env)
    os.close(out_w)
    with os.fdopen(out_r, "rb") as out:
        output = out.read()
    _, status = os.waitpid(pid, 0)
    err_file.seek(0)
    errors = err_file.read().decode(errors="replace")
    match = re.search(r"first-paint-ms ([0-9.]+) cpu-ms ([0-9.]+)",
                      errors if merged else output.decode(errors="replace"))
    if not match:
        sys.exit(f"{program} printed no first paint (status {status}):\n{errors[-2000:]}")
    return (float(match.group(1)), float(match.group(2))), errors


def loaded_qt_libraries(program, scratch):
    _, report = launch(program, scratch, {"LD_DEBUG": "libs"}, merged=True)
    before_paint = report[:report.index("first-paint-ms")]
    names = re.findall(r"calling init: (\S+)", before_paint)
    return sorted({os.path.basename(n) for n in names if "libQt6" in n or "/qt6/" in n})


def describe(name, times):
    return (f"{name:24} median {statistics.median(times):7.1f} ms   "
            f"min {min(times):7.1f}   max {max(times):7.1f}   runs {len(times)}")


def report(what, times, floor):
    print(what)
    for name, values in times.items():
        ratio = statistics.median(values) / statistics.median(times[floor])
        print(f"  {describe(name, values)}   {ratio:.2f}x the bare window")


def program_folder(build):
    folder = os.path.join(build, "Kazetovna2000")
    if not os.access(os.path.join(folder, "Kazetovna2000"), os.X_OK):
        sys.exit(f"Missing {folder}/Kazetovna2000: build the Kazetovna2000 target.")
    return folder


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default="build-bench", help="the build folder")
    parser.add_argument("--compare", metavar="BUILD",
                        help="another build's program, measured in the same rotation")
    parser.add_argument("--runs", type=int, default=15, help="measured runs of each program")
    parser.add_argument("--libs", action="store_true", help="list the Qt libraries loaded")
    args = parser.parse_args()
    run_under_x()

    bare = os.path.join(args.build, "bench", "start", "bare_window")
    if not os.access(bare, os.X_OK):
        sys.exit(f"Missing {bare}: build the bare_window target.")
    programs = {"program": program_folder(args.build)}
    if args.compare:
        programs[f"program of {args.compare}"] = program_folder(args.compare)

    scratch = tempfile.mkdtemp(prefix="startbench-", dir=args.build)
    try:
        def start(name):
            if name == "bare window":
                return launch(bare, scratch)[0]
            return launch(fresh_program_folder(programs[name], scratch), scratch)[0]

        names = list(programs) + ["bare window"]
        load_before = os.getloadavg()
        for name in names:  # one unmeasured run each
            start(name)
        times = {name: [] for name in names}
        for _ in range(args.runs):
            for name in names:
                times[name].append(start(name))
        load_after = os.getloadavg()

        print(f"cores {os.cpu_count()}, load average {load_before[0]:.2f} before, "
              f"{load_after[0]:.2f} after")
        report("exec to the first paint (wall clock)",
               {name: [t[0] for t in values] for name, values in times.items()}, "bare window")
        report("processor time by the first paint",
               {name: [t[1] for t in values] for name, values in times.items()}, "bare window")
        if args.libs:
            for name, folder in programs.items():
                print(f"Qt libraries loaded by the first paint ({name}):")
                for library in loaded_qt_libraries(fresh_program_folder(folder, scratch),
                                                   scratch):
                    print("  " + library)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
