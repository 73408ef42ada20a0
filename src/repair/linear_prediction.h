#pragma once

// Autoregressive models, as prediction-error filters a[0 .. p] with a[0] = 1: the error of
// predicting sample t is a[0]·x[t] + a[1]·x[t-1] + ... + a[p]·x[t-p].
//
// The order p is at least 1. An all-orders table has p + 1 rows of at least p + 1 doubles, and
// receives the polynomial of order m in columns 0 .. m of row m.

namespace tavrin {

/// Makes the polynomial of order m from that of order m - 1, by adding its own reversal times the
/// reflection coefficient. `next` may be `previous`.
void stepUp(const double* previous, double* next, int m, double reflection);

/// The model of an autocorrelation r[0 .. order] with r[0] > 0, and its prediction error power.
///
/// From order 2 on, a reflection coefficient of magnitude 1 or more ends the recursion: the last
/// stable polynomial is kept with its error, and zeros follow it. Allocates nothing.
void levinsonDurbin(const double* r, double* a, int order, double* error);

/// The same recursion, keeping every order; errors[m] receives the error power of order m ≥ 1.
///
/// When it ends early at order m, row m gets its leading 1 and zeros from column m on. Its other
/// columns, the later rows and the later errors stay as they were. Allocates nothing.
void levinsonDurbinAllOrders(const double* r, double* const* rows, int order, double* errors);

/// `levinsonDurbinAllOrders` without the errors.
void levinsonDurbinAllOrdersCoefs(const double* r, double* const* rows, int order);

/// The model of n samples by Burg's method. Returns 0, or -1 when the order is not below n or the
/// prediction errors vanish, as they do for silence; `a` is then 1 followed by zeros.
int burg(const double* x, int n, double* a, int order);

/// `burg` into an all-orders table, with zeros beyond each order; row 0 repeats the last row.
/// After a failure the table is zero but for the leading 1 of rows 0 and 1.
int burgAllOrders(const double* x, int n, double* const* rows, int order);

}  // namespace tavrin
