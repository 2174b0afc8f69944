"""The benchmark of pimgen, one job per module.

  errors    the two failures that end a run (BenchError, UsageError)
  families  the seeded functions and their text in pimgen's input format
  cases     the named cases of each table, with the slow ones marked
  runner    the programs, timed runs, digests and the interleaved columns
  table     the Markdown tables and the notes under them
  plot      the SVG plot of whole-run time against n
  cli       the command line of bench/bench.py (run, make, plot)
"""
