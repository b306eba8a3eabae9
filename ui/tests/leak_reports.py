"""LeakSanitizer's reports as the sanitizer stage reads them: a leak in a library closed before
exit names that library, so that a suppression of that library covers it and nothing else; a
leak of the program's own at start-up fails the run and is named; and the stage suppresses only
system libraries, each with its reason.
Arguments: the stage's suppression file, unloads_library, the leaking library, leaks_at_start.
Run with the stage's LSAN_OPTIONS, the suppressions read from the file named first."""
import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

from checks import check, verdict

suppressions, unloads_library, leaking_library, leaks_at_start = map(Path, sys.argv[1:5])
LIBRARY_SUPPRESSION = f"leak:{leaking_library.name}"
LEAK = re.compile(r"^(Direct|Indirect) leak of (\d+) byte\(s\) in \d+ object\(s\) allocated "
                  r"from:\n((?:    #.*\n)+)", re.MULTILINE)


def stage_options(suppression_file):
    """The stage's LSAN_OPTIONS with SUPPRESSION_FILE as the suppression file."""
    options = [o for o in os.environ.get("LSAN_OPTIONS", "").split(":")
               if o and not o.startswith("suppressions=")]
    return ":".join(options + [f"suppressions={suppression_file}"])


def run(command, extra_suppressions=(), extra_options=(), environment=None):
    """The exit status and LeakSanitizer's leaks [(bytes, their frames)] of COMMAND, with the
    stage's suppressions and EXTRA_SUPPRESSIONS."""
    with tempfile.NamedTemporaryFile("w", suffix=".supp") as file:
        file.write(suppressions.read_text() + "".join(f"{s}\n" for s in extra_suppressions))
        file.flush()
        env = dict(os.environ, **(environment or {}))
        env["LSAN_OPTIONS"] = ":".join([stage_options(file.name), *extra_options])
        result = subprocess.run([str(c) for c in command], env=env, capture_output=True,
                                text=True, timeout=120)
    print(f"$ {' '.join(map(str, command))} -> {result.returncode}")
    print(result.stderr, end="", flush=True)
    return result.returncode, [(int(m[2]), m[3]) for m in LEAK.finditer(result.stderr)]


# A library closed before exit, its 128 bytes leaked; the program's own 77 bytes where given.
# (what, arguments, extra suppressions, extra options, the leaks' sizes, a text every leak's
# frames hold)
CLOSED_LIBRARY_CASES = [
    ("the library's leak, its function named", [], [], [], [128], "in LeakFromLibrary "),
    ("the library's leak, its file named", [], [], ["symbolize=0"], [128],
     f"({leaking_library}+0x"),
    ("the library suppressed by its name", [], [LIBRARY_SUPPRESSION], [], [], None),
    ("the program's own leak beside the suppressed library's", ["77"], [LIBRARY_SUPPRESSION],
     [], [77], " in main "),
]
for what, arguments, extra_suppressions, extra_options, sizes, frame in CLOSED_LIBRARY_CASES:
    status, leaks = run([unloads_library, leaking_library, *arguments], extra_suppressions,
                        extra_options)
    check(sorted(size for size, _ in leaks) == sizes,
          f"{what}: leaks of {[size for size, _ in leaks]} bytes, not {sizes}")
    check((status != 0) == bool(sizes), f"{what}: ended with {status}")
    for size, frames in leaks:
        check("<unknown module>" not in frames, f"{what}: a frame of no library:\n{frames}")
        if frame:
            check(frame in frames, f"{what}: the {size} bytes' frames name no '{frame}':\n{frames}")

# The program as it is built, with 77 bytes leaked as it starts.
with tempfile.TemporaryDirectory() as runtime:
    status, leaks = run([leaks_at_start],
                        environment={"QT_QPA_PLATFORM": "offscreen", "XDG_RUNTIME_DIR": runtime})
check([size for size, _ in leaks] == [77],
      f"the program's leak at start: leaks of {[size for size, _ in leaks]} bytes, not [77]")
check(status != 0, f"the program's leak at start: ended with {status}")
check(all(" in LeakAtStart" in frames for _, frames in leaks),
      "the program's leak at start: not named as LeakAtStart's")

# Each entry names a library installed on the system, under the comment that gives its reason
# (entries that share one follow each other).
LIBRARY_ENTRY = re.compile(r"leak:([\w.+-]+\.so)")
installed = {name for _, _, names in os.walk("/usr/lib") for name in names}
previous = ""
for line in suppressions.read_text().splitlines():
    if line and not line.startswith("#"):
        check(previous.startswith("#") or LIBRARY_ENTRY.fullmatch(previous) is not None,
              f"a suppression with no reason above it: {line}")
        library = LIBRARY_ENTRY.fullmatch(line)
        check(library is not None, f"a suppression not of a library by its name: {line}")
        if library:
            check(any(name == library[1] or name.startswith(library[1] + ".")
                      for name in installed),
                  f"a suppression of a library not in /usr/lib: {line}")
    previous = line

sys.exit(verdict())
