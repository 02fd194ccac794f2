// The program's version, compiled in from the project version.
namespace quillon {
int versionMajor()
{
    return QUILLON_VERSION_MAJOR;
}
int versionMinor()
{
    return QUILLON_VERSION_MINOR;
}
int versionRevision()
{
    return QUILLON_VERSION_PATCH;
}
} // namespace quillon
