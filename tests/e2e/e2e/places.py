"""Where the package finds the sources it reads."""

import os

HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))  # tests/e2e
ROOT = os.path.dirname(os.path.dirname(HERE))
CASES = os.path.join(HERE, "cases")
MACHINES = os.path.join(HERE, "machines")
# The reader of the program's files of languages (res/lang/*.rc) and the
# tests' own spelling of the product's rows, shared with the C++ tests.
SUPPORT = os.path.join(ROOT, "tests", "support")
PRODUCT_ROWS = os.path.join(ROOT, "tests", "support", "product_rows.h")
