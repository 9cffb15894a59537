/*
 * Fills temporary folders with files, links, sockets and FIFOs to check what listFolder reports,
 * then checks how dosDateTime packs a time and how sortListing orders records. Tables of cases
 * feed the parameterised tests. Sorting is held to the exact result of a simple exchange sort,
 * including where equal records end up, so a stable sort would fail here. The random tests run
 * sortListing and literalSort on copies of one input and compare the results. UserLocale changes
 * the locale sortListing uses for names, so it must be alive around that call.
 */
#include "grid/ExchangeSort.h"
#include "grid/FolderListing.h"

#include "support/TempFolder.h"

#include <QCollator>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLocale>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <functional>
#include <random>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

QStringList names(const ImageList& list)
{
    QStringList out;
    for (const AList& item : list)
        out << item.Name;
    return out;
}

// A test name made of the letters and digits of a case description.
std::string testName(const char* what)
{
    // GoogleTest wants these names unique within a suite, so two descriptions must differ in more
    // than punctuation. The text "one file" becomes one_file.
    std::string name;
    for (const char* c = what; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// ---------------------------------------------------------------------------
// Listing

struct ListingCase {
    const char* what;
    std::function<void(const TempFolder&)> make;
    QStringList expected; // in any order
};

void makeFifo(const TempFolder& dir, const QString& name)
{
    // A failed ASSERT returns from the helper only: the test, already marked as failed, goes on to
    // list the folder.
    ASSERT_EQ(mkfifo(QFile::encodeName(dir.file(name)).constData(), 0644), 0);
}

void makeSocket(const TempFolder& dir, const QString& name)
{
    const QByteArray path = QFile::encodeName(dir.file(name));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Strictly less, so that at least one zero byte of the zeroed address stays behind the path as
    // its terminator.
    ASSERT_LT(size_t(path.size()), sizeof(address.sun_path));
    std::copy(path.begin(), path.end(), address.sun_path);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    // EXPECT and not ASSERT: after a failed bind the descriptor must still reach close.
    EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    close(fd); // the socket file stays behind
}

void makeLink(const TempFolder& dir, const QString& target, const QString& name)
{
    ASSERT_TRUE(QFile::link(target, dir.file(name)));
}

void PrintTo(const ListingCase& c, std::ostream* os) { *os << c.what; }

class ListingTest : public ::testing::TestWithParam<ListingCase> {};

TEST_P(ListingTest, ListsRegularFilesOnly)
{
    TempFolder dir;
    GetParam().make(dir);
    // The directory's order is not fixed, so both sides are sorted here;
    // KeepsTheOrderOfTheDirectory checks the order itself.
    EXPECT_EQ(sorted(names(listFolder(dir.path()))), sorted(GetParam().expected));
}

const ListingCase listingCases[] = {
    {"empty folder", [](const TempFolder&) {}, {}},
    {"only sub-folders",
     [](const TempFolder& d) {
         d.makeFolder("sub");
         d.makeFolder("a.jpg");
         d.write("sub/inner.jpg", "x");
     },
     {}},
    {"one file", [](const TempFolder& d) { d.write("x.jpg", "abc"); }, {"x.jpg"}},
    {"hidden and read-only files",
     [](const TempFolder& d) {
         d.write(".hidden.jpg", "a");
         QFile::setPermissions(d.write("locked.jpg", "b"), QFile::ReadOwner | QFile::ReadOther);
         d.write("plain.txt", "c");
     },
     {".hidden.jpg", "locked.jpg", "plain.txt"}},
    {"the program's temporary files skipped, names that only resemble them listed",
     [](const TempFolder& d) {
         // To be skipped, a name needs both the leading dot and the longer ending: the same prefix
         // with three characters is listed, and so is a six-character ending without the dot.
         d.write(".zelvora-partial-kvAxTE", "a write going on, or cut off by a kill");
         d.write(".zelvora-partial-abc", "a");
         d.write("zelvora-partial-abcdef", "b");
     },
     {".zelvora-partial-abc", "zelvora-partial-abcdef"}},
    {"FIFO skipped without blocking",
     [](const TempFolder& d) {
         // A plain open of a FIFO for reading waits for a writer, so a listing that opened this
         // entry that way would hang.
         makeFifo(d, "x.jpg");
         d.write("y.jpg", "y");
     },
     {"y.jpg"}},
    {"socket skipped",
     [](const TempFolder& d) {
         makeSocket(d, "s.jpg");
         d.write("y.jpg", "y");
     },
     {"y.jpg"}},
    {"links: to a file listed, to a folder and dangling skipped",
     [](const TempFolder& d) {
         const QString target = d.write("real.jpg", "r");
         const QString folder = d.makeFolder("folder");
         makeLink(d, target, "to-file.jpg");
         makeLink(d, folder.chopped(1), "to-folder.jpg");
         makeLink(d, d.file("missing.jpg"), "dangling.jpg");
     },
     {"real.jpg", "to-file.jpg"}},
    {"Japanese and odd names",
     [](const TempFolder& d) {
         d.write(QString::fromUtf8("写真 1.JPG"), "a");
         d.write("with space & 'quote'.jpg", "b");
     },
     {QString::fromUtf8("写真 1.JPG"), "with space & 'quote'.jpg"}},
};

INSTANTIATE_TEST_SUITE_P(Folders, ListingTest, ::testing::ValuesIn(listingCases),
                         [](const auto& info) { return testName(info.param.what); });

TEST(Listing, MissingFolderIsEmpty)
{
    TempFolder dir;
    EXPECT_TRUE(listFolder(dir.file("nowhere/")).empty());
    EXPECT_TRUE(listFolder(QString()).empty());
}

TEST(Listing, KeepsTheOrderOfTheDirectory)
{
    TempFolder dir;
    for (const char* name : {"m.jpg", "b.jpg", "z.jpg", "a.jpg", "k.jpg", "c.jpg", "y.jpg"})
        dir.write(name, "x");
    QStringList enumerated;
    QDirIterator it(dir.path(), QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        enumerated << it.fileName();
    }
    EXPECT_EQ(names(listFolder(dir.path())), enumerated);
}

TEST(Listing, SizeAndPackedLocalTime)
{
    TempFolder dir;
    const QString path = dir.write("x.jpg", QByteArray(1234, 'x'));
    QFile file(path);
    // setFileTime needs an open file, and ReadWrite keeps the contents, so the size is still 1234
    // afterwards.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 7)),
                                 QFileDevice::FileModificationTime));
    file.close();

    const ImageList list = listFolder(dir.path());
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Size, 1234);
    // 2001-02-03 04:05:06, the seconds halved
    EXPECT_EQ(uint32_t(list[0].Time), (21u << 9 | 2u << 5 | 3u) << 16 | (4u << 11 | 5u << 5 | 3u));
}

TEST(Listing, ThreeGigabyteFileSortsAsPositive)
{
    TempFolder dir;
    // This is 3,221,225,472 bytes; squeezed into a signed 32-bit size it would read -1,073,741,824
    // and sort before small.jpg.
    const qint64 big = qint64(3) << 30;
    QFile file(dir.write("big.jpg"));
    ASSERT_TRUE(file.resize(big)); // sparse: costs no disk
    dir.write("small.jpg", "abc");

    ImageList list = listFolder(dir.path());
    sortListing(list, SortBySize, 0);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(names(list), QStringList({"small.jpg", "big.jpg"}));
    EXPECT_EQ(list[1].Size, big);
}

// ---------------------------------------------------------------------------
// DOS date-times

struct DosCase {
    QDateTime local;
    // The upper half holds the year less 1980, month and day in 7, 4 and 5 bits, the lower half
    // hour, minute and halved seconds in 5, 6 and 5 bits. 1999-03-05 12:34:56 gives 19, 3, 5 =
    // 0x2665 and 12, 34, 28 = 0x645C.
    uint32_t packed;
};

void PrintTo(const DosCase& c, std::ostream* os)
{
    *os << c.local.toString(Qt::ISODate).toStdString();
}

class DosPacking : public ::testing::TestWithParam<DosCase> {};

TEST_P(DosPacking, Packs)
{
    EXPECT_EQ(uint32_t(dosDateTime(GetParam().local)), GetParam().packed)
        << GetParam().local.toString(Qt::ISODate).toStdString();
}

QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

// Times outside the range are pinned to its ends: those before 1980 become 1980-01-01 00:00:00,
// and those past 2107, the last year 7 bits can hold (1980 + 127), become 2107-12-31 23:59:58.
// Without this they would wrap round to some other date.
INSTANTIATE_TEST_SUITE_P(
    Table, DosPacking,
    ::testing::Values(DosCase{at(1999, 3, 5, 12, 34, 56), 0x2665645C},
                      DosCase{at(1999, 3, 5, 12, 34, 57), 0x2665645C}, // odd seconds floor
                      DosCase{at(1980, 1, 1), 0x00210000},
                      DosCase{at(1980, 1, 1, 0, 0, 2), 0x00210001},
                      DosCase{at(1979, 12, 31, 23, 59, 59), 0x00210000},
                      DosCase{at(1970, 1, 1), 0x00210000},
                      DosCase{at(1601, 1, 1), 0x00210000},
                      DosCase{at(2043, 12, 31, 23, 59, 58), 0x7F9FBF7D},
                      DosCase{at(2044, 1, 1), 0x80210000},
                      DosCase{at(2107, 12, 31, 23, 59, 58), 0xFF9FBF7D},
                      DosCase{at(2107, 12, 31, 23, 59, 59), 0xFF9FBF7D},
                      DosCase{at(2108, 1, 1), 0xFF9FBF7D},
                      DosCase{at(3000, 6, 15, 8, 0, 0), 0xFF9FBF7D}));

TEST(DosTime, UtcInputIsTakenAsLocal)
{
    // Both arguments are the same instant, so the UTC one has to be converted to local time before
    // it is packed. Where the machine's zone is UTC the two clocks agree and the test cannot tell
    // the difference.
    const QDateTime local = at(2010, 7, 8, 9, 10, 12);
    EXPECT_EQ(dosDateTime(local.toUTC()), dosDateTime(local));
}

TEST(DosTime, DatePart)
{
    struct { uint32_t packed; int year, month, day; } cases[] = {
        {0x2665645C, 1999, 3, 5},
        {0x00210000, 1980, 1, 1},
        {0xFF9FBF7D, 2107, 12, 31},
    };
    for (const auto& c : cases) {
        // The last case is negative as int32_t. A shift that copied the sign would read its year
        // field as -1 and give 1979, not 127 and 2107.
        const DosDate date = dosDate(int32_t(c.packed));
        EXPECT_EQ(date.year, c.year);
        EXPECT_EQ(date.month, c.month);
        EXPECT_EQ(date.day, c.day);
    }
}

// ---------------------------------------------------------------------------
// Sorting

AList record(const char* name, qint64 size = 0, int32_t time = 0)
{
    AList item;
    item.Name = QString::fromUtf8(name);
    item.Size = size;
    item.Time = time;
    return item;
}

struct SortCase {
    const char* what;
    ImageList list;
    int type;
    // Zero sorts ascending and any other value descending, the opposite of what the name suggests.
    int asc;
    QStringList expected;
};

void PrintTo(const SortCase& c, std::ostream* os) { *os << c.what; }

class SortTest : public ::testing::TestWithParam<SortCase> {};

TEST_P(SortTest, Orders)
{
    ImageList list = GetParam().list;
    sortListing(list, GetParam().type, GetParam().asc);
    EXPECT_EQ(names(list), GetParam().expected) << GetParam().what;
}

const int32_t t1999 = 0x2665645C;
// The upper half 0x8C21 holds year 70, that is 2050. As a signed number it is below t1999, so the
// later date comes first in an ascending list.
const int32_t t2050 = static_cast<int32_t>(0x8C210000u); // sign bit set

// Where equal records land is part of the expected result. In the first row, A5 B5 C3, A is
// compared with B (equal, no swap) and then with C, where 5 > 3 swaps the two: C3 B5 A5. B and A
// then tie and stay, so A ends up behind B.
const SortCase sortCases[] = {
    {"equal sizes are moved by a smaller third",
     {record("A", 5), record("B", 5), record("C", 3)}, SortBySize, 0, {"C", "B", "A"}},
    {"descending: already in order", {record("A", 5), record("B", 5), record("C", 3)},
     SortBySize, 1, {"A", "B", "C"}},
    {"descending: equal sizes moved by a larger third",
     {record("A", 3), record("B", 3), record("C", 5)}, SortBySize, 1, {"C", "B", "A"}},
    {"any non-zero asc is descending", {record("A", 3), record("B", 3), record("C", 5)},
     SortBySize, 0xFFFF, {"C", "B", "A"}},
    {"names ascending", {record("b.JPG"), record("A.jpg"), record("a.bmp")}, SortByName, 0,
     {"a.bmp", "A.jpg", "b.JPG"}},
    {"names descending", {record("a.bmp"), record("A.jpg"), record("b.JPG")}, SortByName, 1,
     {"b.JPG", "A.jpg", "a.bmp"}},
    {"names differing in case only are equal (ascending)", {record("X.jpg"), record("x.JPG")},
     SortByName, 0, {"X.jpg", "x.JPG"}},
    {"names differing in case only are equal (descending)", {record("x.JPG"), record("X.jpg")},
     SortByName, 1, {"x.JPG", "X.jpg"}},
    {"unknown key, ascending", {record("b", 2), record("a", 1), record("c", 3)}, 3, 0,
     {"b", "a", "c"}},
    {"unknown key, descending", {record("b", 2), record("a", 1), record("c", 3)}, 3, 1,
     {"b", "a", "c"}},
    {"equal times keep their order", {record("A", 0, t1999), record("B", 0, t1999),
     record("C", 0, t1999 + 1)}, SortByTime, 0, {"A", "B", "C"}},
    {"equal times moved by an earlier third", {record("A", 0, t1999), record("B", 0, t1999),
     record("C", 0, t1999 - 1)}, SortByTime, 0, {"C", "B", "A"}},
    {"earlier third in front moves nothing", {record("C", 0, t1999 - 1), record("A", 0, t1999),
     record("B", 0, t1999)}, SortByTime, 0, {"C", "A", "B"}},
    {"times compare signed", {record("old", 0, t1999), record("far", 0, t2050)}, SortByTime, 0,
     {"far", "old"}},
    {"sizes compare as 64-bit", {record("big", qint64(3) << 30), record("tiny", 1),
     record("huge", qint64(1) << 40)}, SortBySize, 0, {"tiny", "big", "huge"}},
    {"empty list", {}, SortBySize, 0, {}},
    {"one record", {record("only", 7)}, SortByTime, 1, {"only"}},
};

INSTANTIATE_TEST_SUITE_P(Table, SortTest, ::testing::ValuesIn(sortCases),
                         [](const auto& info) { return testName(info.param.what); });

// Stands in a user's locale for the system's while it lives.  The
// program's own default locale (Japanese) plays no part in the order.
class UserLocale {
public:
    explicit UserLocale(const QLocale& locale) { setUserLocaleForTesting(locale); }
    // Resets to no override, not to the one before, so instances must not be nested: the end of an
    // inner one would also end the outer one's effect.
    ~UserLocale() { setUserLocaleForTesting(std::nullopt); }
};

TEST(SortNames, CLocaleCollatesAsJapanese)
{
    // Japanese orders kanji by JIS order (亜 first); the root order follows
    // the code points (一 U+4E00 before 亜 U+4E9C).
    const ImageList list{record("一.jpg"), record("亜.jpg")};
    struct { QLocale locale; QStringList expected; } cases[] = {
        {QLocale::c(), {QString::fromUtf8("亜.jpg"), QString::fromUtf8("一.jpg")}},
        {QLocale(QLocale::Japanese, QLocale::Japan),
         {QString::fromUtf8("亜.jpg"), QString::fromUtf8("一.jpg")}},
        {QLocale(QLocale::English, QLocale::UnitedStates),
         {QString::fromUtf8("一.jpg"), QString::fromUtf8("亜.jpg")}},
    };
    for (const auto& c : cases) {
        const UserLocale scoped(c.locale);
        ImageList copy = list;
        sortListing(copy, SortByName, 0);
        EXPECT_EQ(names(copy), c.expected) << c.locale.name().toStdString();
    }
}

// The exchange sort spelled out, O(n^2): the order the fast sort must match.
template <typename Compare> // Compare(a, b) < 0, == 0, > 0
void literalExchangeSort(ImageList& list, int asc, Compare compare)
{
    const size_t n = list.size();
    // Written as i + 1 < n because n is unsigned: for an empty list n - 1 would wrap to the
    // largest size_t.
    for (size_t i = 0; i + 1 < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            // list[i] is read afresh for each j, since a swap may just have put another record
            // there. Ties give 0 and move nothing in either direction.
            const int c = compare(list[i], list[j]);
            if (asc == 0 ? c > 0 : c < 0)
                std::swap(list[i], list[j]);
        }
}

QCollator referenceCollator()
{
    // A default-constructed QLocale is the process's default locale. The C locale is replaced by
    // Japanese, as CLocaleCollatesAsJapanese expects of sortListing; otherwise the reference could
    // order kanji differently from the sort under test.
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::Japanese, QLocale::Japan);
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

void literalSort(ImageList& list, int type, int asc)
{
    const QCollator collator = referenceCollator();
    switch (type) {
    case SortByName:
        literalExchangeSort(list, asc, [&](const AList& a, const AList& b) {
            return collator.compare(a.Name.toLower(), b.Name.toLower());
        });
        break;
    case SortBySize:
        // Gives -1, 0 or 1 and not the difference: the result is an int, and a 64-bit difference
        // of 2^32 would be cut to 0 and pass for a tie.
        literalExchangeSort(list, asc, [](const AList& a, const AList& b) {
            return a.Size < b.Size ? -1 : a.Size > b.Size ? 1 : 0;
        });
        break;
    case SortByTime:
        literalExchangeSort(list, asc, [](const AList& a, const AList& b) {
            return a.Time < b.Time ? -1 : a.Time > b.Time ? 1 : 0;
        });
        break;
    default:
        // An unknown key leaves the list untouched, as the unknown-key rows of sortCases demand of
        // sortListing.
        break;
    }
}

// Random lists with few distinct keys, so that most records tie.  The record
// number goes into the name for size and time, and into the size for names.
ImageList randomList(std::mt19937& rng, int length, int type, int distinctKeys)
{
    static const char* const stems[] = {"a", "A", "b", "B", "c", "写真", "しゃしん", "Z"};
    std::uniform_int_distribution<int> key(0, distinctKeys - 1);
    ImageList list;
    for (int k = 0; k < length; ++k) {
        AList item;
        const int v = key(rng);
        if (type == SortByName) {
            // v % 8 picks the stem and v / 8 the number: 0 gives a0.jpg, 1 gives A0.jpg, which
            // ties with it, and 9 gives A1.jpg.
            item.Name = QString::fromUtf8(stems[v % 8]) + QString::number(v / 8) + ".jpg";
            item.Size = k;
        } else {
            item.Name = QString::number(k);
            // With 6 keys the factor runs from -3 to 2, so sizes run from -6,442,450,944 to
            // 4,294,967,296. Cut to 32 bits, factors 0 and 2 would both become 0, and a narrow
            // comparison would show up as a wrong tie.
            item.Size = qint64(v - distinctKeys / 2) * (qint64(1) << 31); // negative and past 32 bits too
            // The low four bits of v go to the top: 8 gives 0x80000008, a negative time. For 16
            // the shifted bit falls off the end, and the low copy of v keeps the time distinct
            // from that of 0.
            item.Time = int32_t(uint32_t(v) << 28 | uint32_t(v)); // both signs
        }
        list.push_back(item);
    }
    return list;
}

QStringList identities(const ImageList& list)
{
    // Name and size together tell tied records apart, because one of them holds the record number.
    // Comparing the sort keys alone would miss ties left in a different order.
    QStringList out;
    for (const AList& item : list)
        out << item.Name + QLatin1Char('#') + QString::number(item.Size);
    return out;
}

TEST(SortMatchesExchangeSort, ManySmallRandomLists)
{
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> length(0, 40);
    std::uniform_int_distribution<int> keys(1, 6);
    for (int type : {SortByName, SortBySize, SortByTime})
        for (int asc : {0, 1})
            for (int round = 0; round < 2000; ++round) {
                const ImageList input = randomList(rng, length(rng), type, keys(rng));
                ImageList fast = input;
                ImageList slow = input;
                sortListing(fast, type, asc);
                literalSort(slow, type, asc);
                ASSERT_EQ(identities(fast), identities(slow))
                    << "type " << type << " asc " << asc << " input "
                    << identities(input).join(' ').toStdString();
            }
}

TEST(SortMatchesExchangeSort, LongerListsAndAllEqual)
{
    std::mt19937 rng(7);
    for (int type : {SortByName, SortBySize, SortByTime})
        for (int asc : {0, 1})
            for (int distinct : {1, 2, 3, 10, 50, 400}) {
                // One distinct key makes the whole list tie, so it must come back in its input
                // order. Key counts of 10 and more can bring in negative times, which the short
                // lists with at most 6 keys lack.
                const ImageList input = randomList(rng, 400, type, distinct);
                ImageList fast = input;
                ImageList slow = input;
                sortListing(fast, type, asc);
                literalSort(slow, type, asc);
                ASSERT_EQ(identities(fast), identities(slow))
                    << "type " << type << " asc " << asc << " distinct " << distinct;
            }
}

} // namespace
