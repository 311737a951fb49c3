"""python3 -m e2e: the command line of run_e2e.py."""

import sys

from .main import main

sys.exit(main())
