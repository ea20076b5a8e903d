// Sources of this topic.
