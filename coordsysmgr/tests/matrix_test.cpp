// The matrices and their LU decomposition: the singular cases, the pivot choice, the row
// table, and a seeded 7 × 7 positive-definite system against numpy (data/lud-spd7.txt).
#include "matrix.h"
#include "refdata.h"

#include "baselib/angles.h"

#include <gtest/gtest.h>
#include <math.h>

#include <vector>

namespace {

// Needs at least one row, and the first row sets the column count, so the rows must be equally
// long. MATRIX counts from 1, hence the + 1 on both indexes: rows[0][2] goes to m(1, 3).
MATRIX FromRows(const std::vector<std::vector<double>>& rows) {
    MATRIX m(static_cast<int32_t>(rows.size()), static_cast<int32_t>(rows[0].size()));
    for (size_t i = 0; i < rows.size(); ++i)
        for (size_t j = 0; j < rows[i].size(); ++j)
            m(static_cast<int32_t>(i + 1), static_cast<int32_t>(j + 1)) = rows[i][j];
    return m;
}

// Writes the zeros as well as the ones, so the result does not depend on what the constructor
// leaves in the elements.
MATRIX Identity(int32_t n) {
    MATRIX m(n, n);
    for (int32_t i = 1; i <= n; ++i)
        for (int32_t j = 1; j <= n; ++j)
            m(i, j) = i == j ? 1.0 : 0.0;
    return m;
}

// The bounds come from a alone, so b must have at least its size. An empty a gives 0.0, which
// would pass for perfect agreement; the tests that compare a computed inverse therefore assert
// first that it is not empty.
double LargestDifference(const MATRIX& a, const MATRIX& b) {
    double worst = 0.0;
    for (int32_t i = 1; i <= a.Rows(); ++i)
        for (int32_t j = 1; j <= a.Cols(); ++j)
            worst = fmax(worst, fabs(a(i, j) - b(i, j)));
    return worst;
}

struct SingularCase {
    const char* what;
    std::vector<std::vector<double>> rows;
};

class SingularMatrix : public ::testing::TestWithParam<SingularCase> {};

// Singularity is reported by emptiness, not by an error: in the decomposition, in the inverse
// taken from it and in the free function Inverse.
TEST_P(SingularMatrix, LeavesTheDecompositionAndTheInverseEmpty) {
    const MATRIX a = FromRows(GetParam().rows);
    LUD lud(a);
    EXPECT_TRUE(lud.IsEmpty());
    EXPECT_TRUE(lud.Inverse().IsEmpty());
    EXPECT_TRUE(Inverse(a).IsEmpty());
    EXPECT_FALSE(lud.Source().IsEmpty()); // the source copy stays
}

// The cases fail at different depths. With dependent rows, taking row 3 from the others leaves (0,
// 2, 2) and (0, 4, 4), so the zero pivot appears only in the last column; the numbers are small
// enough for the zero to be exact.
INSTANTIATE_TEST_SUITE_P(Cases, SingularMatrix,
                         ::testing::Values(SingularCase{"zero row", {{1, 2, 3}, {0, 0, 0}, {4, 5, 7}}},
                                           SingularCase{"zero first column",
                                                        {{0, 2, 3}, {0, 5, 1}, {0, 4, 7}}},
                                           SingularCase{"dependent rows", {{1, 2, 3}, {2, 4, 6}, {1, 0, 1}}}),
                         [](const auto& info) {
                             // gtest accepts only letters, digits and underscores in a parameter
                             // name, so "zero row" becomes zero_row.
                             std::string name = info.param.what;
                             for (char& c : name)
                                 if (c == ' ') c = '_';
                             return name;
                         });

TEST(Lud, FirstColumnOfZerosStopsAtColumnOne) {
    LUD lud(FromRows({{0, 2, 3}, {0, 5, 1}, {0, 4, 7}}));
    ASSERT_TRUE(lud.IsEmpty());
    EXPECT_EQ(lud.Permutation(1), 3); // every candidate ties at 0: the last row was taken
    EXPECT_EQ(lud.Permutation(2), 0); // column 2 was never reached
}

TEST(Lud, EqualScaledCandidatesTakeTheLaterRow) {
    // Rows 1 and 2 both scale to 1/2 in column 1; row 3 scales to 1/3·1 = 0.33.
    LUD lud(FromRows({{2, 1, 0}, {-2, 0, 1}, {1, 3, 1}}));
    ASSERT_FALSE(lud.IsEmpty());
    // Measured against the largest element of its own row, column 1 gives 2/2 = 1 for both rows 1
    // and 2 and 1/3 for row 3; the tie goes to row 2.
    EXPECT_EQ(lud.Permutation(1), 2);
    // The factors' first row is the source's second row (exchanged in the row table).
    EXPECT_EQ(lud(1, 1), -2.0);
    // The stored reciprocal keeps the pivot's sign: 1 / -2 = -0.5.
    EXPECT_DOUBLE_EQ(lud.ReciprocalPivot(1), -0.5);
}

TEST(Lud, InverseOfTheIdentityIsTheIdentity) {
    // The sizes run from 1 up to 20, the largest row count a MATRIX takes. Only zeros and ones
    // enter the arithmetic, so the comparison can ask for exact equality.
    for (int32_t n : {1, 3, 7, 20}) {
        const MATRIX inverse = Inverse(Identity(n));
        ASSERT_FALSE(inverse.IsEmpty()) << n;
        EXPECT_EQ(LargestDifference(inverse, Identity(n)), 0.0) << n;
    }
}

class SeededSystem : public ::testing::Test {
protected:
    void SetUp() override {
        table_ = reftest::ReadTable("lud-spd7.txt");
        // Sixteen rows are 7 of the matrix, 7 of its inverse, one right side (row 14) and one
        // solution (row 15). The check must precede the iterator ranges below, which would
        // otherwise run past the end of a short table.
        ASSERT_EQ(table_.size(), 16u);
        a_ = FromRows({table_.begin(), table_.begin() + 7});
        inverse_ = FromRows({table_.begin() + 7, table_.begin() + 14});
    }
    std::vector<std::vector<double>> table_;
    MATRIX a_, inverse_;
};

// Relative agreement with numpy's LAPACK inverse and solve: 1e-12 of the largest element.
TEST_F(SeededSystem, InverseAgreesWithNumpyAndGivesTheIdentity) {
    const MATRIX inverse = Inverse(a_);
    ASSERT_FALSE(inverse.IsEmpty());
    double largest = 0.0;
    // The 7 × 7 elements lie in one block, so 49 steps through Data() reach each of them.
    for (int32_t k = 0; k < 49; ++k)
        largest = fmax(largest, fabs(inverse_.Data()[k]));
    EXPECT_LT(LargestDifference(inverse, inverse_), 1e-12 * largest);
    // Both orders are multiplied out, which tests the inverse from either side without the
    // reference data. The bound is absolute here because the identity's largest element is 1.
    EXPECT_LT(LargestDifference(Multiply(a_, inverse), Identity(7)), 1e-12);
    EXPECT_LT(LargestDifference(Multiply(inverse, a_), Identity(7)), 1e-12);
}

TEST_F(SeededSystem, SolveWithLeadingZerosAgreesWithNumpy) {
    // Solve works in place on places 1 to 7, the right side going in and the solution coming out.
    // The -99 marks place 0 and has to be there afterwards.
    double b[8] = {-99.0}; // place 0 is not used
    for (int i = 0; i < 7; ++i)
        b[i + 1] = table_[14][i];
    // The two leading zeros are the point of this test, so it stops if the data file does not
    // supply them.
    ASSERT_EQ(b[1], 0.0);
    ASSERT_EQ(b[2], 0.0);
    LUD lud(a_);
    lud.Solve(b);
    EXPECT_EQ(b[0], -99.0);
    // The added 1e-15 keeps the bound above zero for a solution element that is itself zero or
    // close to it.
    for (int i = 0; i < 7; ++i)
        EXPECT_NEAR(b[i + 1], table_[15][i], 1e-12 * fabs(table_[15][i]) + 1e-15) << i;
}

TEST(Matrix, AssignOfEqualCountKeepsTheBlockAndRebuildsTheRows) {
    MATRIX wide(3, 6), tall(6, 3);
    for (int32_t k = 0; k < 18; ++k)
        const_cast<double*>(wide.Data())[k] = k + 1;
    // Both matrices hold 18 elements, 3 × 6 and 6 × 3, so the target's block can be kept and its
    // address must not change.
    const double* block = tall.Data();
    tall.Assign(wide);
    EXPECT_EQ(tall.Data(), block);
    EXPECT_EQ(tall.Rows(), 3);
    EXPECT_EQ(tall.Cols(), 6);
    // With six columns, element (2, 1) is the seventh in the block. A row table left over from
    // three columns would find the fourth, 4.0.
    EXPECT_EQ(tall(2, 1), 7.0);
    EXPECT_EQ(tall(3, 6), 18.0);
}

TEST(Matrix, AssignOfEmptyEmptiesAndSelfAssignKeeps) {
    MATRIX m = Identity(3);
    m.Assign(m);
    EXPECT_EQ(m(2, 2), 1.0);
    m.Assign(MATRIX());
    EXPECT_TRUE(m.IsEmpty());
    EXPECT_EQ(m.Rows(), 0);
}

TEST(Matrix, AddToAnEmptyOperandEmptiesTheTarget) {
    MATRIX m = Identity(2);
    EXPECT_EQ(Add(m, Identity(2))(2, 2), 2.0);
    // An empty operand is not taken as zero: it empties the target. An empty target in turn stays
    // empty and does not take on the operand's size.
    m.AddTo(MATRIX());
    EXPECT_TRUE(m.IsEmpty());
    MATRIX empty;
    empty.AddTo(Identity(2));
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(Matrix, EmptyOperandsGiveEmptyResults) {
    // Emptiness passes through each operation below, so a failed step can be noticed at the end of
    // a chain of calls.
    const MATRIX empty, two = Identity(2);
    EXPECT_TRUE(Multiply(empty, two).IsEmpty());
    EXPECT_TRUE(Multiply(two, empty).IsEmpty());
    EXPECT_TRUE(MultiplyTransposed(two, empty).IsEmpty());
    EXPECT_TRUE(Transpose(empty).IsEmpty());
    EXPECT_TRUE(SubMatrix(empty, 1, 1, 1, 1).IsEmpty());
    EXPECT_TRUE(Add(empty, two).IsEmpty());
    EXPECT_TRUE(Inverse(empty).IsEmpty());
}

TEST(Matrix, MoreThanTwentyRowsIsEmpty) {
    // The limit is on rows alone: 40 columns are accepted. A 1 × 21 matrix is therefore valid, but
    // its transpose would need 21 rows and comes out empty.
    EXPECT_FALSE(MATRIX(20, 40).IsEmpty());
    EXPECT_TRUE(MATRIX(21, 1).IsEmpty());
    EXPECT_TRUE(Transpose(MATRIX(1, 21)).IsEmpty());
}

TEST(Matrix, SubMatrixTakesColumnsThenRows) {
    const MATRIX a = FromRows({{11, 12, 13}, {21, 22, 23}, {31, 32, 33}});
    // The arguments are first column, first row, last column, last row, so this takes columns 2 to
    // 3 of rows 1 to 2. Read as rows first, it would give a different block.
    const MATRIX block = SubMatrix(a, 2, 1, 3, 2);
    ASSERT_EQ(block.Rows(), 2);
    ASSERT_EQ(block.Cols(), 2);
    EXPECT_EQ(LargestDifference(block, FromRows({{12, 13}, {22, 23}})), 0.0);
}

TEST(Matrix, ProductsAndTranspose) {
    const MATRIX a = FromRows({{1, 2, 3}, {4, 5, 6}});
    const MATRIX b = FromRows({{7, 8}, {9, 10}, {11, 12}});
    EXPECT_EQ(LargestDifference(Multiply(a, b), FromRows({{58, 64}, {139, 154}})), 0.0);
    // The second operand is the transposed one: a times its transpose is 2 × 2, with 1·4 + 2·5 +
    // 3·6 = 32 off the diagonal. The other order would be 3 × 3.
    EXPECT_EQ(LargestDifference(MultiplyTransposed(a, a), FromRows({{14, 32}, {32, 77}})), 0.0);
    EXPECT_EQ(LargestDifference(Transpose(a), FromRows({{1, 4}, {2, 5}, {3, 6}})), 0.0);
}

TEST(Matrix, RotateToLocalAtTheOriginPutsXOnTheDownAxis) {
    // At angles of zero the sines and cosines are exactly 0 and 1, so the 4 moves from (1, 1) to
    // (3, 3) without rounding.
    const MATRIX local = RotateToLocal(FromRows({{4, 0, 0}, {0, 0, 0}, {0, 0, 0}}), 0.0, 0.0);
    EXPECT_EQ(LargestDifference(local, FromRows({{0, 0, 0}, {0, 0, 0}, {0, 0, 4}})), 0.0);
    // At 90° east the Y axis is the down axis (negated: down points to the centre).
    const MATRIX east = RotateToLocal(FromRows({{0, 0, 0}, {0, 9, 0}, {0, 0, 0}}), 0.0, baselib::kHalfPi);
    // The cosine of the double nearest to a quarter turn is not quite zero, so this case needs a
    // tolerance where the one above does not.
    EXPECT_NEAR(east(3, 3), 9.0, 1e-14);
    EXPECT_NEAR(east(1, 1) + east(2, 2), 0.0, 1e-14);
}

} // namespace
