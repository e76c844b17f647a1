// Shared test fixtures.
namespace drapa_testkit {}
