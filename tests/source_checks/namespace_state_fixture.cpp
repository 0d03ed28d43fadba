// Declarations of every kind at namespace scope. A line that declares a mutable
// variable says so in a comment at its end, with the name; every other one passes.
#include <atomic>
#include <string>

namespace fixture {

constexpr int kLimit = 4;
const int kCount = 2;
const char* const kName = "name";
inline constexpr char kText[] = "int hidden = 1;";
const char* lastName = nullptr;  // flagged: lastName
int counter = 0;                 // flagged: counter
static int calls;                // flagged: calls
extern int shared;               // flagged: shared
extern const int kShared;
inline std::string label{"x"};   // flagged: label
thread_local int perThread = 0;  // flagged: perThread
std::atomic<bool> stop{false};   // flagged: stop
int table[3] = {1, 2, 3};        // flagged: table
void (*hook)(int) = nullptr;     // flagged: hook
void (*const kHook)(int) = nullptr;
/* int commented = 0; */

int Twice(int value);
int Twice(int value) {
  static int localCalls = 0;
  int local = value * 2;
  return local + localCalls++;
}
auto Later() -> int;

class Widget {
 public:
  Widget() : size_(kLimit) {}
  int Size() const;
  static int made;

 private:
  int size_;
};
int Widget::made = 0;  // flagged: Widget::made
int Widget::Size() const { return size_; }
struct Forward;
enum class Mode : int { kOff, kOn };
struct { int x; } anonymousValue;  // flagged: anonymousValue
using Alias = int;
template <class T>
constexpr T kZero = T{};

namespace {
bool ready = false;  // flagged: ready
const bool kReady = true;
}  // namespace

extern "C" {
int cValue;  // flagged: cValue
}

}  // namespace fixture
