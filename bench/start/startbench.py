#!/usr/bin/env python3
"""Start-up figures: the time from exec to the first paint of the program's
main window beside the same time for a bare Qt window, measured in one run.

    cmake -B build-bench -DKAZETOVNA_BENCH=ON -DKAZETOVNA_TESTS=OFF \\
          -DCMAKE_BUILD_TYPE=Release
    cmake --build build-bench --target Kazetovna2000 bare_window
    bench/start/startbench.py --build build-bench [--runs 15] [--libs]

Both programs run on an X server (the script starts itself under xvfb-run
when DISPLAY is unset), each run in a fresh copy of the program folder and
with its own XDG_RUNTIME_DIR, so that no run finds another copy running or
the settings a previous run left. The launcher reads the steady clock just
before exec and hands the reading over in KAZETOVNA_STARTUP_PROBE; the probe
in the started program prints the time elapsed at its window's first paint
and ends the program. The runs of the two programs alternate, after one
unmeasured run of each.

--libs also lists the Qt libraries the program has loaded by its first paint
(from the dynamic loader's own report, LD_DEBUG=libs).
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


def launch(program, scratch, extra_env=None):
    """Starts the program and returns ((milliseconds to the first paint,
    processor milliseconds by then), standard error)."""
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
        os.dup2(out_w, 1)
        os.dup2(err_file.fileno(), 2)
        os.close(out_r)
        env[PROBE] = str(time.monotonic_ns())
        os.execve(program, [program], env)
    os.close(out_w)
    output = b""
    with os.fdopen(out_r, "rb") as out:
        output = out.read()
    _, status = os.waitpid(pid, 0)
    err_file.seek(0)
    errors = err_file.read().decode(errors="replace")
    match = re.search(rb"first-paint-ms ([0-9.]+) cpu-ms ([0-9.]+)", output)
    if not match:
        sys.exit(f"{program} printed no first paint (status {status}):\n{errors[-2000:]}")
    return (float(match.group(1)), float(match.group(2))), errors


def loaded_qt_libraries(program, scratch):
    _, errors = launch(program, scratch, {"LD_DEBUG": "libs"})
    names = re.findall(r"calling init: (\S+)", errors)
    return sorted({os.path.basename(n) for n in names if "libQt6" in n or "/qt6/" in n})


def describe(name, times):
    return (f"{name:12} median {statistics.median(times):7.1f} ms   "
            f"min {min(times):7.1f}   max {max(times):7.1f}   runs {len(times)}")


def report(what, program_times, bare_times):
    print(what)
    print("  " + describe("program", program_times))
    print("  " + describe("bare window", bare_times))
    ratio = statistics.median(program_times) / statistics.median(bare_times)
    print(f"  ratio of the medians {ratio:.2f}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default="build-bench", help="the build folder")
    parser.add_argument("--runs", type=int, default=15, help="measured runs of each program")
    parser.add_argument("--libs", action="store_true", help="list the Qt libraries loaded")
    args = parser.parse_args()
    run_under_x()

    source = os.path.join(args.build, "Kazetovna2000")
    bare = os.path.join(args.build, "bench", "start", "bare_window")
    for path in (os.path.join(source, "Kazetovna2000"), bare):
        if not os.access(path, os.X_OK):
            sys.exit(f"Missing {path}: build the Kazetovna2000 and bare_window targets.")

    scratch = tempfile.mkdtemp(prefix="startbench-", dir=args.build)
    try:
        load_before = os.getloadavg()
        launch(fresh_program_folder(source, scratch), scratch)
        launch(bare, scratch)
        program_times, bare_times = [], []
        for _ in range(args.runs):
            program_times.append(launch(fresh_program_folder(source, scratch), scratch)[0])
            bare_times.append(launch(bare, scratch)[0])
        load_after = os.getloadavg()

        print(f"cores {os.cpu_count()}, load average {load_before[0]:.2f} before, "
              f"{load_after[0]:.2f} after")
        report("exec to the first paint (wall clock)",
               [t[0] for t in program_times], [t[0] for t in bare_times])
        report("processor time by the first paint",
               [t[1] for t in program_times], [t[1] for t in bare_times])
        if args.libs:
            print("Qt libraries loaded by the first paint (program):")
            for name in loaded_qt_libraries(fresh_program_folder(source, scratch), scratch):
                print("  " + name)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
