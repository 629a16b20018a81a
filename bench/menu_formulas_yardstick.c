/* The yardstick of the `brelix calc` filter: the Menu's formulas alone, in x87 long double, over
 * the same pairs read into memory first. For each pair: the great circle (the cosine of the
 * central angle, its arc cosine by the arc tangent), both azimuths, the long path, the distance,
 * the line-of-sight and the tropospheric-scatter loss with the received signal, and the two
 * six-character locators; what depends on the frequency and the gains alone (the same for every
 * pair) is worked out once, as a program written for this would. No text is read or written
 * while it is timed: what the filter spends beyond this is its own (reading lines, number texts,
 * the Menu's sequence, output).
 * With --every-step, the beam widths and the logarithm of the frequency are worked out again for
 * each pair, as the Menu's recalculation does: a yardstick of the arithmetic the filter does.
 * Build: cc -O2 -o yardstick bench/menu_formulas_yardstick.c -lm
 * Usage: yardstick [--every-step] PAIRS_FILE   (lines "LAT,LON LAT,LON" in decimal degrees)
 * Prints the nanoseconds a pair and a checksum. */
#define _POSIX_C_SOURCE 200809L
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static const long double kPi = 3.14159265358979323846264338327950288L;
static const long double kDegToRad = 3.14159265358979323846264338327950288L / 180;
static const long double kEarthRadius_km = 6372.5737412L;

static long double ArcCos(long double x) {
  if (x >= 1) return 0;
  if (x <= -1) return kPi;
  return kPi / 2 - atanl(x / sqrtl(1 - x * x));
}

static long double Azimuth_deg(long double sp, long double cp, long double sq, long double c,
                               long double s, long double sin_dlon) {
  const long double e = (sq - sp * c) / (cp * s);
  long double az = fabsl(e) >= 1 ? (e > 0 ? 0 : 180) : ArcCos(e) / kDegToRad;
  return sin_dlon < 0 ? 360 - az : az;
}

static void Locator(long double lat_deg, long double lon_deg, char out[6]) {
  long x = (long)floorl((lon_deg + 180.0000001L) * 12);
  long y = (long)floorl((lat_deg + 90.0000001L) * 24);
  if (x > 4319) x = 4319;
  if (y > 4319) y = 4319;
  out[0] = (char)('A' + x / 240), out[1] = (char)('A' + y / 240);
  out[2] = (char)('0' + x % 240 / 24), out[3] = (char)('0' + y % 240 / 24);
  out[4] = (char)('A' + x % 24), out[5] = (char)('A' + y % 24);
}

int main(int argc, char** argv) {
  const int every_step = argc == 3 && strcmp(argv[1], "--every-step") == 0;
  if (argc != 2 + every_step) {
    fprintf(stderr, "usage: %s [--every-step] PAIRS_FILE\n", argv[0]);
    return 2;
  }
  const char* path = argv[argc - 1];
  FILE* in = fopen(path, "r");
  if (in == NULL) {
    perror(path);
    return 1;
  }
  size_t n = 0, room = 1 << 16;
  long double* p = malloc(room * 4 * sizeof *p);
  long double a, b, c, d;
  while (p != NULL && fscanf(in, "%Lf,%Lf %Lf,%Lf", &a, &b, &c, &d) == 4) {
    if (n == room) p = realloc(p, (room *= 2) * 4 * sizeof *p);
    if (p == NULL) break;
    p[4 * n] = a, p[4 * n + 1] = b, p[4 * n + 2] = c, p[4 * n + 3] = d;
    ++n;
  }
  fclose(in);
  if (p == NULL || n == 0) {
    fprintf(stderr, "no pairs read\n");
    return 1;
  }
  const long double frequency = 432, gain_a = 20, gain_b = 20;
  struct timespec t0, t1;
  clock_gettime(CLOCK_MONOTONIC, &t0);
  long double sum = 0;
  unsigned long letters = 0;
  if (!every_step) {
    /* The terms of the frequency and the gains, the same for every pair. */
    const long double beam_a = sqrtl(26900 / expl(gain_a / 10 * 2.302585092994L));
    const long double beam_b = sqrtl(26900 / expl(gain_b / 10 * 2.302585092994L));
    const long double beams = sqrtl(beam_a * beam_b), ln_f = logl(frequency);
    const long double los_f = ln_f * 8.685889638065L + 32.442L, tropo_f = ln_f * 4.342944819036L;
    for (size_t i = 0; i < n; ++i) {
      const long double la = p[4 * i] * kDegToRad, lo_a = p[4 * i + 1] * kDegToRad;
      const long double lb = p[4 * i + 2] * kDegToRad, lo_b = p[4 * i + 3] * kDegToRad;
      const long double sa = sinl(la), ca = cosl(la), sb = sinl(lb), cb = cosl(lb);
      const long double cosine = sa * sb + ca * cb * cosl(lo_b - lo_a);
      const long double angle = ArcCos(cosine);
      const long double s = sinl(angle), sin_dlon = sinl(lo_a - lo_b);
      const long double az = Azimuth_deg(sa, ca, sb, cosine, s, sin_dlon);
      const long double back = Azimuth_deg(sb, cb, sa, cosine, s, -sin_dlon);
      const long double long_angle = 2 * kPi - angle, long_az = az + 180;
      const long double km = angle * kEarthRadius_km, long_km = long_angle * kEarthRadius_km;
      const long double q = km / 200 + 2;
      const long double los = los_f + logl(km) * 8.685889638065L;
      long double tropo = 0, rx = 0;
      if (km >= 49.9999L && km <= 1200) {
        tropo = 10 * q + 23 + tropo_f + 2 * q / beams + los;
        rx = -tropo + gain_a + gain_b + 30;
      }
      char loc_a[6], loc_b[6];
      Locator(p[4 * i], p[4 * i + 1], loc_a);
      Locator(p[4 * i + 2], p[4 * i + 3], loc_b);
      letters += (unsigned long)(loc_a[0] + loc_a[5] + loc_b[0] + loc_b[5]);
      sum += az + back + long_az + km + long_km + los + tropo + rx;
    }
  }
  for (size_t i = 0; every_step && i < n; ++i) {
    const long double la = p[4 * i] * kDegToRad, lo_a = p[4 * i + 1] * kDegToRad;
    const long double lb = p[4 * i + 2] * kDegToRad, lo_b = p[4 * i + 3] * kDegToRad;
    const long double sa = sinl(la), ca = cosl(la), sb = sinl(lb), cb = cosl(lb);
    const long double cosine = sa * sb + ca * cb * cosl(lo_b - lo_a);
    const long double angle = ArcCos(cosine);
    const long double s = sinl(angle);
    const long double az = Azimuth_deg(sa, ca, sb, cosine, s, sinl(lo_a - lo_b));
    const long double back = Azimuth_deg(sb, cb, sa, cosine, s, sinl(lo_b - lo_a));
    const long double long_angle = 2 * kPi - angle, long_az = az + 180;
    const long double km = angle * kEarthRadius_km, long_km = long_angle * kEarthRadius_km;
    const long double q = km / 200 + 2;
    const long double beam_a = sqrtl(26900 / expl(gain_a / 10 * 2.302585092994L));
    const long double beam_b = sqrtl(26900 / expl(gain_b / 10 * 2.302585092994L));
    const long double ln_f = logl(frequency);
    const long double los = ln_f * 8.685889638065L + 32.442L + logl(km) * 8.685889638065L;
    long double tropo = 0, rx = 0;
    if (km >= 49.9999L && km <= 1200) {
      tropo = 10 * q + 23 + ln_f * 4.342944819036L + 2 * q / sqrtl(beam_a * beam_b) + los;
      rx = -tropo + gain_a + gain_b + 30;
    }
    char loc_a[6], loc_b[6];
    Locator(p[4 * i], p[4 * i + 1], loc_a);
    Locator(p[4 * i + 2], p[4 * i + 3], loc_b);
    letters += (unsigned long)(loc_a[0] + loc_a[5] + loc_b[0] + loc_b[5]);
    sum += az + back + long_az + km + long_km + los + tropo + rx;
  }
  clock_gettime(CLOCK_MONOTONIC, &t1);
  const double ns = ((double)(t1.tv_sec - t0.tv_sec) * 1e9 + (double)(t1.tv_nsec - t0.tv_nsec));
  printf("%.1f ns a pair over %zu pairs (checksum %.6Lg %lu)\n", ns / (double)n, n, sum, letters);
  free(p);
  return 0;
}
