#!/usr/bin/env python3
# Makes astropy-positions.txt: random positions of J2000.0 spread evenly over
# the sky, each with the constellation that astropy's get_constellation gives
# for it. An independent implementation of the same lookup (Roman 1987), made
# once by hand; the build and the tests never run this script.
#
#   apt-get install python3-astropy
#   python3 make-astropy-positions.py > astropy-positions.txt
#
# The positions are handed to astropy as mean positions of the equinox J2000.0
# (PrecessedGeocentric), so that the step to B1875 is precession alone. Given
# as ICRS, astropy would pass through the geocentric frame and add the annual
# aberration of its default date (up to 20″), which the positions observers
# type into a report do not carry.
import math
import random
import sys
import warnings

import astropy
import astropy.units as u
from astropy.coordinates import PrecessedGeocentric, SkyCoord, get_constellation

COUNT = 600
rng = random.Random(19)
ra = [rng.uniform(0.0, 360.0) for _ in range(COUNT)]
dec = [math.degrees(math.asin(rng.uniform(-1.0, 1.0))) for _ in range(COUNT)]

with warnings.catch_warnings():
    warnings.simplefilter("ignore")
    coords = SkyCoord(ra=ra * u.deg, dec=dec * u.deg, frame=PrecessedGeocentric(equinox="J2000"))
    names = get_constellation(coords, short_name=True)

out = sys.stdout
out.write("# Random positions (J2000.0) and their constellations from astropy %s\n" % astropy.__version__)
out.write("# get_constellation; made by make-astropy-positions.py.\n")
out.write("# RA (hours)  Dec (degrees)  constellation\n")
for r, d, n in zip(ra, dec, names):
    out.write("%.8f %+.7f %s\n" % (r / 15.0, d, n))
