#!/usr/bin/env python3
# The catalogue build beside a pass of the predicates, counted in instructions
# under callgrind: the same figure on a busy machine as on a quiet one, where
# catalogue_bench's times are not. Not a test: run it by hand.
#   bench/catalogue_instructions.py [BUILD_DIR]
import re
import subprocess
import sys
import tempfile

build = sys.argv[1] if len(sys.argv) > 1 else "build/native"


def profile(name_filter, out):
    subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out, "./catalogue_bench",
                    "--benchmark_filter=" + name_filter, "--benchmark_min_time=0.02", "--benchmark_repetitions=1"],
                   cwd=build, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    return subprocess.run(["callgrind_annotate", "--tree=calling", out], capture_output=True, text=True,
                          check=True).stdout


# Inclusive instructions and calls of the first call of `name`: a callee line
# of the tree (">"), or of the annotated source ("=>") when the sources are found.
def calls(text, name):
    for line in text.splitlines():
        m = re.match(r" *([0-9,]+) \([^)]*\)\s+=?>\s.*" + re.escape(name) + r".*\(([0-9,]+)x\)", line)
        if m:
            return int(m.group(1).replace(",", "")), int(m.group(2).replace(",", ""))
    sys.exit(f"no call of {name} in the profile")


print(f"{'layout':20} {'build':>10} {'predicates':>11} {'build/predicates':>17}")
with tempfile.TemporaryDirectory() as folder:
    for layout in ["reverse_file", "one_record_files"]:
        built, builds = calls(profile("^build/" + layout, folder + "/b.out"), "build_catalogue_tables")
        passes = profile("^predicate_pass/" + layout, folder + "/p.out")
        data, data_calls = calls(passes, "data_checksum_valid")
        header, _ = calls(passes, ":header_valid")
        descriptor, _ = calls(passes, "record_descriptor_valid")
        per_build = built / builds
        per_pass = (data + header + descriptor) / (data_calls / 254)
        print(f"{layout:20} {per_build:10.0f} {per_pass:11.0f} {per_build / per_pass:17.2f}")
