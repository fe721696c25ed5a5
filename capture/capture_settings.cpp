#include "capture/capture_settings.h"

namespace zudu::capture {

CaptureSettings& Settings() {
    static CaptureSettings settings;
    return settings;
}

}  // namespace zudu::capture
