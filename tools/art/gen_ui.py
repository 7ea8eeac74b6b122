def all():
    pass
