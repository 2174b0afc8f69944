"""minimum_cover and classify_primes: functions, Function objects and PLA
texts, the budget, and the errors."""

import pimgen
import pytest

# ON 0 2 5 6 7 8 10 13 15, DC 1 9 (the command's description case).
ON = [0, 2, 5, 6, 7, 8, 10, 13, 15]
DC = [1, 9]
FR = ".i 3\n.o 1\n.type fr\n11- 1\n0-0 1\n001 0\n101 0\n.e\n"


def test_cover_of_a_function_by_numbers_and_by_function():
    expected = {
        "cubes": ["-0-0", "-1-1", "011-"],
        "optimal": True,
        "lower_bound": 3,
        "input_literals": 7,
        "output_ones": 3,
        "primes": 6,
    }
    assert pimgen.minimum_cover(4, ON, DC) == expected
    assert pimgen.minimum_cover(pimgen.Function(4, ON, DC)) == expected


def test_cover_of_a_pla_has_output_parts():
    cover = pimgen.minimum_cover(FR)
    assert cover["cubes"] == ["--0 1", "-1- 1"]
    assert cover["optimal"]
    assert pimgen.minimum_cover(pimgen.read_pla(FR.encode())) == cover


def test_roles_of_the_primes():
    assert pimgen.classify_primes(4, ON, DC) == {
        "essential": ["-0-0", "-1-1"],
        "totally_redundant": ["--01", "-00-"],
        "partially_redundant": ["0-10", "011-"],
    }
    assert pimgen.classify_primes(FR)["essential"] == ["--0 1", "-1- 1"]


def test_a_budget_gives_a_correct_cover_with_its_bound():
    cover = pimgen.minimum_cover(4, ON, DC, budget=5.0)
    assert cover["optimal"] and cover["lower_bound"] == len(cover["cubes"])


@pytest.mark.parametrize(
    "call, error",
    [
        (lambda: pimgen.minimum_cover(".i 2\n.o 1\n.type fr\n1- 1\n11 0\n.e\n"), ValueError),
        (lambda: pimgen.minimum_cover(".i 2\n.o 1\n1x 1\n.e\n"), ValueError),
        (lambda: pimgen.minimum_cover(FR, [1]), TypeError),
        (lambda: pimgen.minimum_cover(4, ON, budget=-1.0), ValueError),
        (lambda: pimgen.classify_primes(4, [16]), ValueError),
    ],
)
def test_errors(call, error):
    with pytest.raises(error):
        call()
