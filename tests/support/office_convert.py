"""Conversions by LibreOffice running headless for the Python checkers, the
same way office_conversion.h starts it for the C++ tests: a private empty
profile per call in its own temporary folder, no shell, a time limit, and
further attempts when a conversion fails or leaves no file (a start on a
fresh profile under load now and then ends without converting)."""
import os
import shutil
import signal
import subprocess
import tempfile
import time

ATTEMPTS = 3
TIME_LIMIT = 180  # seconds per attempt
HELPERS_GRACE = 3  # seconds for helpers still running after the converter returned


def _group_alive(group):
    try:
        os.killpg(group, 0)
        return True
    except OSError:
        return False


def _run_once(args):
    """Exit status and output of one run in a process group of its own; the
    status is -1 when it ran out of time (the group is then killed)."""
    process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT, start_new_session=True)
    try:
        output, _ = process.communicate(timeout=TIME_LIMIT)
        status = process.returncode
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        output, _ = process.communicate()
        return -1, output.decode("utf-8", "replace") + "\n(ran out of time and was stopped)"
    end = time.monotonic() + HELPERS_GRACE
    while _group_alive(process.pid) and time.monotonic() < end:
        time.sleep(0.02)
    if _group_alive(process.pid):  # the group's id stays taken while a member lives
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except OSError:
            pass
    return status, output.decode("utf-8", "replace")


def convert(source, target_filter, outdir, expected=None):
    """Converts `source` with `target_filter` (e.g. "ods", "csv:...") into
    `outdir`. The output is <outdir>/<source stem>.<filter up to ':'> unless
    `expected` names it. Returns (ok, log, last): ok when LibreOffice exited
    with 0 and the output is there; log holds what it printed on every
    attempt, last what it printed on the last one."""
    os.makedirs(outdir, exist_ok=True)
    if expected is None:
        stem = os.path.splitext(os.path.basename(source))[0]
        expected = os.path.join(outdir, stem + "." + target_filter.split(":", 1)[0])
    if os.path.exists(expected):
        os.remove(expected)  # an old file must not pass for a new one
    log = []
    for attempt in range(1, ATTEMPTS + 1):
        profile = tempfile.mkdtemp(prefix="tarvo-office-profile-")
        try:
            args = ["soffice", "-env:UserInstallation=file://" + os.path.join(profile, "user"),
                    "--headless", "--norestore", "--nolockcheck", "--convert-to", target_filter,
                    "--outdir", outdir, source]
            status, output = _run_once(args)
        finally:
            shutil.rmtree(profile, ignore_errors=True)
        log.append("attempt %d: exit %d\n%s" % (attempt, status, output))
        if status == 0 and os.path.exists(expected):
            return True, "".join(log), output
    log.append("no %s after %d attempts\n" % (expected, ATTEMPTS))
    return False, "".join(log), output
