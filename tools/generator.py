"""What the generators of checked-in pictures share (make_fon.py, make_ico.py):
the error a readable description raises, and the command line that turns the
description into the binary file."""
import sys


class SourceError(Exception):
    """A line of the description that cannot be read; the message says which."""


def run_generator(argv, usage, parse, build):
    """GENERATOR DESCRIPTION.txt OUTPUT: parse the description, build the bytes, write them."""
    if len(argv) != 3:
        sys.stderr.write(usage + "\n")
        return 2
    with open(argv[1], encoding="ascii") as source:
        try:
            parsed = parse(source.read())
        except SourceError as error:
            sys.stderr.write("%s: %s\n" % (argv[1], error))
            return 1
    with open(argv[2], "wb") as output:
        output.write(build(parsed))
    return 0
