#!/usr/bin/env python3
"""Writes the example response files of bodeplot (CR LF line ends).

Each file holds the point count (negative for a logarithmic frequency axis)
and then one point a line: frequency, amplitude in dB, phase in degrees.
"""
import cmath
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def log_space(start, stop, count):
    return [start * (stop / start) ** (i / (count - 1)) for i in range(count)]


def lin_space(start, stop, count):
    return [start + (stop - start) * i / (count - 1) for i in range(count)]


def write(name, frequencies, response, logarithmic):
    lines = [str(-len(frequencies) if logarithmic else len(frequencies))]
    phase_offset = 0.0
    previous = None
    for f in frequencies:
        h = response(f)
        amplitude = 20 * math.log10(abs(h))
        phase = math.degrees(cmath.phase(h)) + phase_offset
        # keep the phase continuous rather than wrapping at +-180 degrees
        if previous is not None and phase - previous > 180:
            phase_offset -= 360
            phase -= 360
        previous = phase
        lines.append(f"{f:.6g}, {amplitude:.5g}, {phase:.5g}")
    with open(os.path.join(HERE, name), "w", newline="") as out:
        out.write("\r\n".join(lines) + "\r\n")


def low_pass_1(fc):
    return lambda f: 1 / (1 + 1j * f / fc)


def low_pass_2(fc, q):
    return lambda f: 1 / (1 - (f / fc) ** 2 + 1j * f / (fc * q))


def band_pass(f0, q):
    return lambda f: (1j * f / (f0 * q)) / (1 - (f / f0) ** 2 + 1j * f / (f0 * q))


write("lowpass1.dat", log_space(10, 1e5, 50), low_pass_1(1000), True)
write("lowpass2.dat", log_space(10, 1e5, 50), low_pass_2(1000, 2.0), True)
write("bandpass.dat", log_space(10, 1e5, 500), band_pass(1000, 5.0), True)
write("linear.dat", lin_space(0, 5000, 50), low_pass_1(800), False)
# Few points, so that each segment of the dashed phase curve is long enough
# to show: the page's first example.
write("wideband.dat", log_space(10, 1e5, 21), band_pass(1000, 1.0), True)
