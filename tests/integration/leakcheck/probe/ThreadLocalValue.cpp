// A module with a thread-local value of its own. Loaded with dlopen, its block for each
// thread is one glibc allocates with malloc when that thread first touches the value.
extern "C" long* dicewallThreadLocalValue();

thread_local long value = 0;

extern "C" long* dicewallThreadLocalValue() { return &value; }
