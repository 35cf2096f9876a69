#!/usr/bin/env python3
"""Writes the example house's weather file: a year of hourly weather made by formula.

    scripts/make-house-weather.py [OUT]      (default examples/house.wth)

With d the day of the year (1 to 365), h the hour of the day (0 to 24) and t = d - 1 + h/24
the time in days since the first midnight:

    Ta = 283.15 - 9 cos(2 pi (t - 20) / 365) + 4 sin(2 pi (h - 9) / 24)        K
    Pb = 101325 + 600 sin(2 pi t / 5.3)                                         Pa
    Ws = 4.5 + 1.2 cos(2 pi t / 365) + 2 sin(2 pi t / 3.7) + 0.8 sin(2 pi (h - 9) / 24)  m/s
    Wd = 225 + 90 sin(2 pi t / 6.1), taken modulo 360                           degrees
    W  = 0.0045 - 0.0025 cos(2 pi (t - 20) / 365)                               kg/kg

so that the coldest days are in late January (mean 274 K), the warmest in late July (mean
292 K), each day is 8 K warmer at 15:00 than at 03:00, fronts of a few days move the pressure
and the wind, and the wind swings between south-east and north-west. The record's further
values (humidity ratio W, then five zeros for the sun and the ground) are read past by the
engine. Day types run through the week from Monday, January 1 (day type 2). Standard library
only; the output is the same on every run.
"""

import math
import sys

DAYS_IN_MONTH = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]
DESCRIPTION = (
    "Example house year: Ta = 283.15 - 9 cos(2 pi (t - 20)/365) + 4 sin(2 pi (h - 9)/24) K, "
    "Pb = 101325 + 600 sin(2 pi t/5.3) Pa, "
    "Ws = 4.5 + 1.2 cos(2 pi t/365) + 2 sin(2 pi t/3.7) + 0.8 sin(2 pi (h - 9)/24) m/s, "
    "Wd = 225 + 90 sin(2 pi t/6.1) deg (t days from Jan 1 00:00, h hour)"
)


def dates():
    """Yields (day of year, month, day of month) for the 365 days."""
    d = 1
    for month, length in enumerate(DAYS_IN_MONTH, start=1):
        for day in range(1, length + 1):
            yield d, month, day
            d += 1


def weather(d, h):
    """The formula's values on day d at hour h."""
    t = d - 1 + h / 24.0
    two_pi = 2.0 * math.pi
    ta = 283.15 - 9.0 * math.cos(two_pi * (t - 20.0) / 365.0) + 4.0 * math.sin(two_pi * (h - 9.0) / 24.0)
    pb = 101325.0 + 600.0 * math.sin(two_pi * t / 5.3)
    ws = (4.5 + 1.2 * math.cos(two_pi * t / 365.0) + 2.0 * math.sin(two_pi * t / 3.7)
          + 0.8 * math.sin(two_pi * (h - 9.0) / 24.0))
    wd = (225.0 + 90.0 * math.sin(two_pi * t / 6.1)) % 360.0
    w = 0.0045 - 0.0025 * math.cos(two_pi * (t - 20.0) / 365.0)
    return ta, pb, max(ws, 0.0), wd, w


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "examples/house.wth"
    lines = ["WeatherFile MulzonW 2.0", DESCRIPTION, "1/1 12/31"]
    for d, month, day in dates():
        # Day type 1 is Sunday; January 1 is a Monday.
        lines.append(f"{month}/{day} {(d % 7) + 1} 0 0 0.0")
    for d, month, day in dates():
        for h in range(25 if d == 365 else 24):
            ta, pb, ws, wd, w = weather(d, h)
            lines.append(f"{month}/{day} {h:02d}:00:00 {ta:.2f} {pb:.1f} {ws:.2f} {wd:.1f} "
                         f"{w:.5f} 0 0 0 0 0")
    with open(out, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
