// Small dense real matrices for the least-squares solutions of the coordinate system manager:
// MBASE owns the storage, MATRIX adds the arithmetic and LUD is the LU decomposition of a
// square matrix with its solve and inverse.
//
// Storage: rows × cols doubles, row after row, on the shared heap. A row table of kMaxRows
// places gives 1-based (i, j) access; a matrix has at most kMaxRows rows (a request for more
// gives an empty matrix). Null data marks an empty matrix: every operation that meets an empty
// operand yields an empty result, and that is how failure travels. No operation checks that
// operands conform; callers pass conformable matrices.
//
// Precision: every running sum (products, the decomposition and the substitutions) is held in
// long double (80-bit on i686) and stored as a double when complete.
#pragma once

#include <stdint.h>

class MBASE {
public:
    static constexpr int32_t kMaxRows = 20;

    MBASE() = default;
    MBASE(int32_t rows, int32_t cols); // elements not initialised
    MBASE(const MBASE& other);
    MBASE& operator=(const MBASE& other) { return Assign(other); }
    ~MBASE();

    // Nothing when other is this; empty when other is empty; otherwise other's dimensions and
    // elements, reallocating only when the element count differs.
    MBASE& Assign(const MBASE& other);

    bool IsEmpty() const { return data_ == nullptr; }
    int32_t Rows() const { return rows_; }
    int32_t Cols() const { return cols_; }
    const double* Data() const { return data_; }

    // Element (i, j), both counted from 1, through the row table.
    double& operator()(int32_t i, int32_t j) { return rowTable_[i - 1][j - 1]; }
    double operator()(int32_t i, int32_t j) const { return rowTable_[i - 1][j - 1]; }

protected:
    void Allocate(int32_t rows, int32_t cols);
    void Free();
    void BuildRowTable();
    void SwapRows(int32_t i, int32_t j); // exchanges row-table entries; elements stay in place

    // Invariant: data_ null ⇔ empty, and then rows_ = cols_ = count_ = 0; otherwise
    // count_ = rows_ × cols_ and rowTable_[0..rows_−1] point into data_.
    int32_t rows_ = 0;
    int32_t cols_ = 0;
    int32_t count_ = 0;
    double* data_ = nullptr;
    double* rowTable_[kMaxRows] = {};
};

class MATRIX : public MBASE {
public:
    using MBASE::MBASE;
    MATRIX() = default;

    // Adds b element by element over this matrix's element count. An empty target stays
    // empty; an empty b empties the target.
    MATRIX& AddTo(const MATRIX& b);
};

MATRIX Add(const MATRIX& a, const MATRIX& b);
MATRIX Multiply(const MATRIX& a, const MATRIX& b);           // a·b
MATRIX MultiplyTransposed(const MATRIX& a, const MATRIX& b); // a·bᵀ
MATRIX Transpose(const MATRIX& a);
MATRIX Inverse(const MATRIX& a); // empty when a is singular
// The block of rows firstRow..lastRow and columns firstCol..lastCol (inclusive, from 1).
MATRIX SubMatrix(const MATRIX& a, int32_t firstCol, int32_t firstRow, int32_t lastCol, int32_t lastRow);
// R·m·Rᵀ for a 3 × 3 earth-centred covariance m, with R the local north, east and down axes at
// latitude and longitude (radians).
MATRIX RotateToLocal(const MATRIX& m, double latitude, double longitude);

// Crout's method with implicit (row-scaled) partial pivoting. The factor part holds L and U
// (the unit diagonal of L not stored). A row of zeros or an exactly zero pivot leaves the
// object empty. Ties between equal scaled pivot candidates go to the later row.
class LUD : public MBASE {
public:
    explicit LUD(const MATRIX& a);
    LUD(const LUD&) = delete; // the factors' rows are exchanged in the row table
    LUD& operator=(const LUD&) = delete;

    // Solves A·x = b in place; b is addressed from 1 to n (place 0 is not used).
    void Solve(double* b) const;
    MATRIX Inverse() const; // empty when the decomposition is empty

    // The row swapped into row j at step j (1..n).
    int32_t Permutation(int32_t j) const { return permutation_[j - 1]; }
    double ReciprocalPivot(int32_t j) const { return reciprocalPivot_[j - 1]; }
    const MATRIX& Source() const { return source_; }

private:
    bool Decompose();

    MATRIX source_;
    int32_t permutation_[kMaxRows] = {};
    double reciprocalPivot_[kMaxRows] = {};
};
