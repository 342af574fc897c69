#!/usr/bin/env python3
"""Writes the example response files of bodeplot.

The legacy files (.dat, CR LF line ends) hold the point count (negative for a logarithmic frequency axis)
and then one point a line: frequency, amplitude in dB, phase in degrees. The
others are of the formats today's tools write: a Touchstone two-port file
(lowpass.s2p), a simulator's stepped AC export (rc_steps.txt) and CSV
(butterworth3.csv).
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


# The other formats bodeplot reads, each of a known response.


def continuous_phases(values):
    """The phases of complex values in degrees, without jumps of 360."""
    phases, offset, previous = [], 0.0, None
    for h in values:
        phase = math.degrees(cmath.phase(h)) + offset
        if previous is not None and phase - previous > 180:
            offset -= 360
            phase -= 360
        previous = phase
        phases.append(phase)
    return phases


def write_touchstone(name, frequencies_mhz, s21):
    """A two-port file, real and imaginary parts, frequencies in MHz: a
    matched filter (S11 = S22 = 0.05) whose S12 equals S21."""
    lines = [
        "! A second-order low-pass filter, 10 MHz, Q 2, written by generate.py",
        "# MHz S RI R 50",
    ]
    for f in frequencies_mhz:
        h = s21(f)
        lines.append(f"{f:.6f} 0.05 0 {h.real:.9e} {h.imag:.9e} {h.real:.9e} {h.imag:.9e} 0.05 0")
    with open(os.path.join(HERE, name), "w", newline="") as out:
        out.write("\r\n".join(lines) + "\r\n")


def write_spice(name, frequencies, steps):
    """A simulator's AC export: V(out) and I(C1) in polar form, one run a
    step. `steps` holds (text, v_out, i_c) for each run."""
    lines = ["Freq.\tV(out)\tI(C1)"]
    for run, (text, v_out, i_c) in enumerate(steps, 1):
        lines.append(f"Step Information: {text}  (Run: {run}/{len(steps)})")
        for f in frequencies:
            cells = [f"{f:.14e}"]
            for h in (v_out(f), i_c(f)):
                cells.append(f"({20 * math.log10(abs(h)):.6e}dB,{math.degrees(cmath.phase(h)):.6e}\u00b0)")
            lines.append("\t".join(cells))
    with open(os.path.join(HERE, name), "w", newline="", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")


def write_csv(name, frequencies, response):
    lines = ["# A third-order Butterworth low-pass filter, 1 kHz, written by generate.py",
             "frequency,amplitude_db,phase_deg"]
    values = [response(f) for f in frequencies]
    for f, h, phase in zip(frequencies, values, continuous_phases(values)):
        lines.append(f"{f:.6g},{20 * math.log10(abs(h)):.6g},{phase:.6g}")
    with open(os.path.join(HERE, name), "w", newline="") as out:
        out.write("\n".join(lines) + "\n")


def butterworth_3(fc):
    return lambda f: 1 / ((1 + 1j * f / fc) * (1 - (f / fc) ** 2 + 1j * f / fc))


def rc_step(r, c):
    fc = 1 / (2 * math.pi * r * c)
    v_out = low_pass_1(fc)
    return (f"R={r / 1000:g}K", v_out, lambda f: 2j * math.pi * f * c * v_out(f))


write_touchstone("lowpass.s2p", log_space(1, 100, 201), low_pass_2(10, 2.0))
write_spice("rc_steps.txt", log_space(10, 1e5, 61), [rc_step(r, 100e-9) for r in (1000, 2000, 4000)])
write_csv("butterworth3.csv", log_space(10, 1e5, 100), butterworth_3(1000))
