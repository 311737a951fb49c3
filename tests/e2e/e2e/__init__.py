"""End-to-end runs of the real KR420Uninst.exe under Wine, as a package:
texts (what a person must see), images (machine images and the product's
fixed paths), cases (cases, the runs they make), relay (Wine's relay
trace), display (an Xvfb and its screenshots), driver (driver.exe's
protocol), compare (what a run is judged by), run (one run) and main (the
command line: tests/e2e/run_e2e.py or python3 -m e2e with tests/e2e on
PYTHONPATH).
"""
