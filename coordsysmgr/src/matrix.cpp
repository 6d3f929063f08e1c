// The matrix storage, arithmetic and LU decomposition declared in matrix.h.
#include "matrix.h"

#include "baselib/sharedheap.h"

#include <math.h>
#include <string.h>

using Extended = long double; // 80-bit on i686: the running sums

// ---- storage ----

MBASE::MBASE(int32_t rows, int32_t cols) {
    Allocate(rows, cols);
}

MBASE::MBASE(const MBASE& other) {
    if (other.data_ == nullptr) return;
    // The new row table is in plain storage order, even if the source had its rows exchanged.
    Allocate(other.rows_, other.cols_);
    if (data_ != nullptr) memcpy(data_, other.data_, sizeof(double) * count_);
}

MBASE::~MBASE() {
    Free();
}

void MBASE::Allocate(int32_t rows, int32_t cols) {
    // The old contents go first, so a refused size or a failed allocation leaves an empty matrix.
    // Callers detect this with IsEmpty.
    Free();
    if (rows <= 0 || cols <= 0 || rows > kMaxRows) return;
    data_ = static_cast<double*>(_malloc(static_cast<uint32_t>(sizeof(double) * rows * cols)));
    if (data_ == nullptr) return;
    rows_ = rows;
    cols_ = cols;
    count_ = rows * cols;
    BuildRowTable();
}

void MBASE::Free() {
    if (data_ != nullptr) _free(data_);
    data_ = nullptr;
    rows_ = cols_ = count_ = 0;
    memset(rowTable_, 0, sizeof rowTable_);
}

void MBASE::BuildRowTable() {
    memset(rowTable_, 0, sizeof rowTable_);
    // Elements lie row by row: with 3 columns, the third row starts at element 6.
    for (int32_t i = 0; i < rows_; ++i)
        rowTable_[i] = data_ + i * cols_;
}

void MBASE::SwapRows(int32_t i, int32_t j) {
    // Only the row pointers change places and the numbers stay where they are. After a swap, the
    // order in data_ no longer matches the row order seen through the table.
    double* row = rowTable_[i - 1];
    rowTable_[i - 1] = rowTable_[j - 1];
    rowTable_[j - 1] = row;
}

MBASE& MBASE::Assign(const MBASE& other) {
    if (&other == this) return *this;
    // Assigning an empty matrix empties the target, so a failed result carries on through
    // assignments.
    if (other.data_ == nullptr) {
        Free();
        return *this;
    }
    if (data_ == nullptr || count_ != other.count_) {
        Allocate(other.rows_, other.cols_);
        if (data_ == nullptr) return *this;
    } else if (rows_ != other.rows_ || cols_ != other.cols_) {
        // An equal element count lets the storage be reused. Going from 2 x 6 to 3 x 4 keeps the
        // 12 elements and changes only the shape and the row starts.
        rows_ = other.rows_;
        cols_ = other.cols_;
        BuildRowTable();
    } else {
        BuildRowTable(); // a decomposed source may have its rows exchanged
    }
    memcpy(data_, other.data_, sizeof(double) * count_);
    return *this;
}

// ---- arithmetic ----

MATRIX& MATRIX::AddTo(const MATRIX& b) {
    if (data_ == nullptr) return *this;
    // An empty operand makes the sum empty, so an earlier failure is not mistaken for a zero
    // matrix.
    if (b.IsEmpty()) {
        Free();
        return *this;
    }
    const double* other = b.Data();
    // Elements are paired in storage order and the shapes are not compared, so b must have the
    // same shape and unexchanged rows.
    for (int32_t k = 0; k < count_; ++k)
        data_[k] += other[k];
    return *this;
}

MATRIX Add(const MATRIX& a, const MATRIX& b) {
    MATRIX sum(a);
    sum.AddTo(b);
    return sum;
}

MATRIX Multiply(const MATRIX& a, const MATRIX& b) {
    if (a.IsEmpty() || b.IsEmpty()) return MATRIX();
    MATRIX product(a.Rows(), b.Cols());
    if (product.IsEmpty()) return product;
    for (int32_t i = 1; i <= a.Rows(); ++i)
        for (int32_t j = 1; j <= b.Cols(); ++j) {
            Extended sum = 0;
            // The inner index runs over a's columns, so b must have that many rows; the caller
            // ensures it.
            for (int32_t k = 1; k <= a.Cols(); ++k)
                sum += static_cast<Extended>(a(i, k)) * b(k, j);
            product(i, j) = static_cast<double>(sum);
        }
    return product;
}

MATRIX MultiplyTransposed(const MATRIX& a, const MATRIX& b) {
    if (a.IsEmpty() || b.IsEmpty()) return MATRIX();
    // Forms a times the transpose of b without building the transpose. Both need the same number
    // of columns: 2 x 3 with 4 x 3 gives 2 x 4.
    MATRIX product(a.Rows(), b.Rows());
    if (product.IsEmpty()) return product;
    for (int32_t i = 1; i <= a.Rows(); ++i)
        for (int32_t j = 1; j <= b.Rows(); ++j) {
            Extended sum = 0;
            for (int32_t k = 1; k <= a.Cols(); ++k)
                sum += static_cast<Extended>(a(i, k)) * b(j, k);
            product(i, j) = static_cast<double>(sum);
        }
    return product;
}

MATRIX Transpose(const MATRIX& a) {
    if (a.IsEmpty()) return MATRIX();
    MATRIX t(a.Cols(), a.Rows());
    if (t.IsEmpty()) return t;
    for (int32_t i = 1; i <= a.Rows(); ++i)
        for (int32_t j = 1; j <= a.Cols(); ++j)
            t(j, i) = a(i, j);
    return t;
}

MATRIX Inverse(const MATRIX& a) {
    if (a.IsEmpty()) return MATRIX();
    // A matrix that is not square or cannot be decomposed gives an empty result.
    return LUD(a).Inverse();
}

MATRIX SubMatrix(const MATRIX& a, int32_t firstCol, int32_t firstRow, int32_t lastCol, int32_t lastRow) {
    if (a.IsEmpty()) return MATRIX();
    // Both ends are included, and columns come before rows in the arguments. Columns 2 to 4 and
    // rows 1 to 3 give a 3 x 3 block whose (1, 1) is a(1, 2). A reversed range gives an empty
    // matrix.
    MATRIX block(lastRow - firstRow + 1, lastCol - firstCol + 1);
    if (block.IsEmpty()) return block;
    for (int32_t i = firstRow; i <= lastRow; ++i)
        for (int32_t j = firstCol; j <= lastCol; ++j)
            block(i - firstRow + 1, j - firstCol + 1) = a(i, j);
    return block;
}

MATRIX RotateToLocal(const MATRIX& m, double latitude, double longitude) {
    // Both angles are in radians, as sin and cos take them.
    const double sinLat = sin(latitude), cosLat = cos(latitude);
    const double sinLon = sin(longitude), cosLon = cos(longitude);
    MATRIX r(3, 3);
    const double rows[3][3] = {{-sinLat * cosLon, -sinLat * sinLon, cosLat},   // north
                               {-sinLon, cosLon, 0.0},                         // east
                               {-cosLat * cosLon, -cosLat * sinLon, -sinLat}}; // down
    for (int32_t i = 1; i <= 3; ++i)
        for (int32_t j = 1; j <= 3; ++j)
            r(i, j) = rows[i - 1][j - 1];
    // Computes r * m * r transposed, which expresses a 3 x 3 m in north, east and down axes. At
    // latitude and longitude 0 the north row is (0, 0, 1), so the result's (1, 1) is m(3, 3).
    return MultiplyTransposed(Multiply(r, m), r);
}

// ---- LU decomposition ----

LUD::LUD(const MATRIX& a) : source_(a) {
    if (a.IsEmpty() || a.Rows() != a.Cols()) return;
    Assign(a);
    // Freeing the factors after a failure makes IsEmpty the sign that there is no decomposition,
    // which Solve and Inverse test.
    if (!IsEmpty() && !Decompose()) Free();
}

// Crout's method, column by column, choosing the pivot by the row-scaled magnitude.
bool LUD::Decompose() {
    const int32_t n = rows_;
    double scale[kMaxRows];
    for (int32_t i = 1; i <= n; ++i) {
        double big = 0.0;
        for (int32_t j = 1; j <= n; ++j)
            if (fabs((*this)(i, j)) > big) big = fabs((*this)(i, j));
        if (big == 0.0) return false; // a row of zeros
        // Scaling by the largest element stops a row with large numbers from winning the pivot by
        // size alone. For rows (1, 1000) and (1, 1) the first candidates are 0.001 and 1, so the
        // second row is chosen.
        scale[i - 1] = 1.0 / big;
    }
    for (int32_t j = 1; j <= n; ++j) {
        // Elements above the diagonal need only factors already finished in earlier columns and in
        // the rows above.
        for (int32_t i = 1; i < j; ++i) {
            Extended sum = (*this)(i, j);
            for (int32_t k = 1; k < i; ++k)
                sum -= static_cast<Extended>((*this)(i, k)) * (*this)(k, j);
            (*this)(i, j) = static_cast<double>(sum);
        }
        double big = 0.0;
        int32_t pivot = j;
        for (int32_t i = j; i <= n; ++i) {
            Extended sum = (*this)(i, j);
            for (int32_t k = 1; k < j; ++k)
                sum -= static_cast<Extended>((*this)(i, k)) * (*this)(k, j);
            (*this)(i, j) = static_cast<double>(sum);
            const double candidate = scale[i - 1] * fabs((*this)(i, j));
            if (candidate >= big) { // ties go to the later row
                big = candidate;
                pivot = i;
            }
        }
        if (pivot != j) {
            SwapRows(pivot, j);
            // The row moved down takes its scale along. The scale of row j is not needed again, so
            // it is not saved.
            scale[pivot - 1] = scale[j - 1];
        }
        // This records the exchange made at step j, not a final row order, so Solve must repeat
        // the exchanges in the same sequence.
        permutation_[j - 1] = pivot;
        // Only an exact zero is refused; a very small pivot is accepted.
        if ((*this)(j, j) == 0.0) return false;
        reciprocalPivot_[j - 1] = 1.0 / (*this)(j, j);
        // The divided elements form the lower factor. Its diagonal of ones is implied, which
        // leaves the diagonal places for the upper factor.
        for (int32_t i = j + 1; i <= n; ++i)
            (*this)(i, j) *= reciprocalPivot_[j - 1];
    }
    return true;
}

void LUD::Solve(double* b) const {
    // Without a decomposition b is left unchanged, so callers have to test IsEmpty first.
    if (IsEmpty()) return;
    const int32_t n = rows_;
    int32_t first = 0;
    for (int32_t i = 1; i <= n; ++i) {
        // b counts from 1 and needs n + 1 elements. The pivot is never above row i, so this
        // exchange does not disturb values already solved.
        const int32_t p = permutation_[i - 1];
        Extended sum = b[p];
        b[p] = b[i];
        if (first != 0) {
            for (int32_t j = first; j < i; ++j)
                sum -= static_cast<Extended>((*this)(i, j)) * b[j];
        } else if (sum != 0) {
            // For b = (0, 0, 1) without exchanges, the sums begin only after row 3.
            first = i; // leading zeros of b contribute nothing
        }
        b[i] = static_cast<double>(sum);
    }
    // Back substitution runs upwards, because each row needs the solved values below it. The
    // answer replaces b.
    for (int32_t i = n; i >= 1; --i) {
        Extended sum = b[i];
        for (int32_t j = i + 1; j <= n; ++j)
            sum -= static_cast<Extended>((*this)(i, j)) * b[j];
        b[i] = static_cast<double>(sum) * reciprocalPivot_[i - 1];
    }
}

MATRIX LUD::Inverse() const {
    if (IsEmpty()) return MATRIX();
    const int32_t n = rows_;
    MATRIX inverse(n, n);
    if (inverse.IsEmpty()) return inverse;
    for (int32_t j = 1; j <= n; ++j) {
        // Each pass solves for one column of the identity matrix. The array is cleared anew
        // because Solve overwrites it, and it has one extra element because index 0 is unused.
        double column[kMaxRows + 1] = {};
        column[j] = 1.0;
        Solve(column);
        for (int32_t i = 1; i <= n; ++i)
            inverse(i, j) = column[i];
    }
    return inverse;
}
