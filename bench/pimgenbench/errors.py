"""The failures that end a benchmark command with a one-line message."""


class BenchError(Exception):
    """A failure that ends the run with a one-line message and status 1."""

    status = 1


class UsageError(BenchError):
    """A bad argument: a one-line message and status 2."""

    status = 2
