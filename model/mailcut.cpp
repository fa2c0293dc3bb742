#include "model/mailcut.h"

mailcut::mailcut() : StartMarker("START FILE READ TAVIX") {}

mailcut::~mailcut() = default;
