"""Where the package finds the sources it reads."""

import os

HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))  # tests/e2e
ROOT = os.path.dirname(os.path.dirname(HERE))
CASES = os.path.join(HERE, "cases")
MACHINES = os.path.join(HERE, "machines")
# The tests' own spellings of the product's texts and rows, shared with the
# C++ tests.
BOX_TEXTS = os.path.join(ROOT, "tests", "support", "box_texts.json")
PRODUCT_ROWS = os.path.join(ROOT, "tests", "support", "product_rows.h")
