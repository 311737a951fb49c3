#!/usr/bin/env python3
"""End-to-end runs of the real KR420Uninst.exe under Wine: the command line
of the e2e package beside this file (e2e/main.py says what it takes). Run
as a script, Python puts this folder first on the module path, so the
package is found without any setting; python3 -m e2e with tests/e2e on
PYTHONPATH is the same."""

import sys

from e2e.main import main

if __name__ == "__main__":
    sys.exit(main())
